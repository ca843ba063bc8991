#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fb {

QualitySettings SettingsFor(QualityTier tier) {
    switch (tier) {
        // No multisampling: the picture is drawn at three quarters of the window and scaled up
        // with linear filtering, which softens its edges. A smaller map with four lookups keeps
        // the shadows' reach (the filter is sized in world units); their grain is coarser.
        case QualityTier::Low:
            return {0, 512, 4, 0.75f};
        // Two samples and four lookups: edges and shadows as at high, a little coarser.
        case QualityTier::Medium:
            return {2, 1024, 4, 1.0f};
        case QualityTier::High:
            break;
    }
    return {4, 1024, 12, 1.0f};
}

const char* TierName(QualityTier tier) {
    switch (tier) {
        case QualityTier::Low:
            return "low";
        case QualityTier::Medium:
            return "medium";
        case QualityTier::High:
            break;
    }
    return "high";
}

bool ParseTier(std::string_view name, QualityTier& tier) {
    for (QualityTier t : {QualityTier::Low, QualityTier::Medium, QualityTier::High})
        if (name == TierName(t)) {
            tier = t;
            return true;
        }
    return false;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "swr" also names the SWR rasteriser ("SWR (LLVM ...)"); "software" covers Apple's and
    // Mesa's "Software Rasterizer" and "GDI Generic" is Windows' fallback.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "swr", "software", "gdi generic"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Cheapest first. Below the low tier's own look the picture is drawn smaller, a tenth at a time;
// last of all the shadow map goes, whose pass draws every caster once more.
const std::vector<QualityGovernor::Level>& QualityGovernor::Levels() {
    static const std::vector<Level> levels = {{QualityTier::Low, 0.55f, false},
                                              {QualityTier::Low, 0.55f},
                                              {QualityTier::Low, 0.65f},
                                              {QualityTier::Low, SettingsFor(QualityTier::Low).resolutionScale},
                                              {QualityTier::Medium, SettingsFor(QualityTier::Medium).resolutionScale},
                                              {QualityTier::High, SettingsFor(QualityTier::High).resolutionScale}};
    return levels;
}

namespace {
int TopOf(QualityTier tier, const auto& levels) {
    int found = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].tier == tier) found = static_cast<int>(i);
    return found;
}
}  // namespace

QualityGovernor::QualityGovernor(QualityTier fixed) : QualityGovernor(TopOf(fixed, Levels()), false) {}

QualityGovernor QualityGovernor::Auto(QualityTier start) { return QualityGovernor(TopOf(start, Levels()), true); }

QualityGovernor QualityGovernor::AutoOnSoftware() {
    const auto& levels = Levels();
    int first = 0;
    while (first + 1 < static_cast<int>(levels.size()) && !levels[static_cast<size_t>(first)].shadows) ++first;
    return QualityGovernor(first, true);
}

QualitySettings QualityGovernor::settings() const {
    const Level& l = Levels()[static_cast<size_t>(level_)];
    QualitySettings s = SettingsFor(l.tier);
    s.resolutionScale = l.scale;
    if (!l.shadows) s.shadowMapSize = 0;
    return s;
}

std::string QualityGovernor::Describe() const {
    std::string text = TierName(tier());
    const Level& l = Levels()[static_cast<size_t>(level_)];
    if (l.scale < SettingsFor(tier()).resolutionScale)
        text += " at " + std::to_string(static_cast<int>(std::lround(l.scale * 100))) + "%";
    if (!l.shadows) text += ", no shadows";
    return adaptive_ ? text + " (auto)" : text;
}

void QualityGovernor::Step(int to, double now, double median) {
    if (to < level_) {
        // Back down soon after a step up: that level is too slow here; wait longer next time.
        if (steppedUpFrom_ == to) hold_ = std::min(hold_ * 2.0, kMaxHold);
        holdUntil_ = now + hold_;
        steppedUpFrom_ = -1;
        leftSlow_ = level_;
        leftSlowMedian_ = median;
    } else {
        steppedUpFrom_ = level_;
        leftSlow_ = -1;
    }
    level_ = to;
    enteredAt_ = now;
    work_.clear();
    windowTime_ = 0;
}

bool QualityGovernor::AddFrame(double intervalSeconds, double workSeconds, double budgetSeconds) {
    if (!adaptive_ || budgetSeconds <= 0) return false;
    clock_ += std::max(intervalSeconds, 0.0);
    windowTime_ += std::max(intervalSeconds, 0.0);
    const bool workKnown = workSeconds >= 0;
    // A level that held for a while is no longer on trial.
    if (steppedUpFrom_ >= 0 && clock_ - enteredAt_ > 4.0 * kWindowSeconds) steppedUpFrom_ = -1;
    work_.push_back(workKnown ? workSeconds : intervalSeconds);
    if (windowTime_ < 0.5 * kWindowSeconds || static_cast<int>(work_.size()) < kMinWindowFrames) return false;
    auto middle = work_.begin() + static_cast<std::ptrdiff_t>(work_.size() / 2);
    std::nth_element(work_.begin(), middle, work_.end());
    const double median = *middle;
    if (windowTime_ < kWindowSeconds && !(median > kFarOverShare * budgetSeconds && level_ > 0)) return false;
    work_.clear();
    windowTime_ = 0;
    if (leftSlow_ == level_ + 1 && median > 0) costRatio_[static_cast<size_t>(leftSlow_)] = leftSlowMedian_ / median;
    leftSlow_ = -1;
    const int top = static_cast<int>(Levels().size()) - 1;
    if (median > (workKnown ? kSlowShare : kMissedShare) * budgetSeconds && level_ > 0) {
        Step(level_ - 1, clock_, median);
        return true;
    }
    if (!workKnown || median >= kFastShare * budgetSeconds || level_ >= top || clock_ < holdUntil_) return false;
    // The level above, as dear as it was found, must fit with room to spare.
    double ratio = costRatio_[static_cast<size_t>(level_ + 1)];
    if (ratio > 0 && median * ratio > 0.85 * kSlowShare * budgetSeconds) return false;
    Step(level_ + 1, clock_, median);
    return true;
}

}  // namespace fb
