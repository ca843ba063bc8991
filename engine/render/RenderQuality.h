#pragma once
// Render quality tiers and the governor that picks one: no GL here, so the choices are testable
// without a context. The backend applies a QualitySettings; the window system feeds frame times.
#include <string>
#include <string_view>
#include <vector>

namespace fb {

enum class QualityTier { Low, Medium, High };

/// What one tier draws.
struct QualitySettings {
    /// Multisampling of the 3D picture (0: none).
    int samples = 4;
    /// Texels along each side of the key light's shadow map; 0: no shadow map (no cast shadows).
    int shadowMapSize = 1024;
    /// Shadow-map lookups per pixel (12 or 4 comparisons, each filtered over 2×2 texels).
    int shadowTaps = 12;
    /// Fraction of the window's size at which the 3D picture is drawn, then scaled up; the user
    /// interface is always drawn at full size.
    float resolutionScale = 1.0f;

    bool operator==(const QualitySettings&) const = default;
};

QualitySettings SettingsFor(QualityTier tier);
const char* TierName(QualityTier tier);
/// "low", "medium" or "high"; false for anything else ("auto" included).
bool ParseTier(std::string_view name, QualityTier& tier);
/// Whether GL_RENDERER names a rasteriser that runs on the CPU (llvmpipe, softpipe, swrast, SWR,
/// Microsoft's GDI renderer...): it pays for every sample and texel in full.
bool IsSoftwareRenderer(std::string_view glRenderer);

/// The quality in force: a fixed tier, or in auto mode a ladder of tiers and resolution scales
/// walked down while frames take longer than the budget and back up when they are well within
/// it. Judged over a window of frames, the middle of the window's work times. A level left for
/// being slow is tried again only when the frames got cheap enough that it would fit, judged by
/// how much dearer it was than the level below; and one left soon after it was entered waits
/// twice as long before the next try. So a frame rate at the border does not flip-flop.
class QualityGovernor {
public:
    /// One judgement covers a second of frames, and at least a few frames when they are slow.
    /// Frames far over the budget (a rate plain to see) are judged after half a second.
    static constexpr double kWindowSeconds = 1.0;
    static constexpr int kMinWindowFrames = 10;
    static constexpr double kFarOverShare = 1.5;
    /// Step down when the median work time is above this share of the budget; step up when
    /// below the lower one. With vsync the work is hidden in the wait for the display: frames
    /// are then judged by their interval, slow when it misses the display's beat.
    static constexpr double kSlowShare = 0.9, kFastShare = 0.55, kMissedShare = 1.25;
    /// Seconds to wait before trying a level that proved slow; doubles each time up to the cap.
    static constexpr double kFirstHold = 3.0, kMaxHold = 96.0;

    /// A fixed tier: frames are not judged.
    explicit QualityGovernor(QualityTier fixed);
    /// Auto: starts at the top of the given tier (low on a software rasteriser, else high).
    static QualityGovernor Auto(QualityTier start);
    /// Auto on a software rasteriser: starts at the smallest picture that still casts shadows
    /// and steps up while frames allow. Its first seconds are its slowest (the first pictures,
    /// caches warming), so starting at a dearer level would only make them slower still.
    static QualityGovernor AutoOnSoftware();

    /// One frame: its interval since the previous one, its work (from its start until its
    /// picture was handed over, without the wait for the next frame; negative when unknown, as
    /// under vsync) and the frame budget, in seconds. Returns whether the settings changed.
    bool AddFrame(double intervalSeconds, double workSeconds, double budgetSeconds);

    bool adaptive() const { return adaptive_; }
    QualityTier tier() const { return Levels()[static_cast<size_t>(level_)].tier; }
    QualitySettings settings() const;
    /// E.g. "low", or "low (auto)" / "low at 65% (auto)" when adaptive (the picture drawn
    /// smaller than the tier's own scale), "low at 55%, no shadows (auto)" at the very bottom.
    std::string Describe() const;

private:
    struct Level {
        QualityTier tier;
        float scale;
        bool shadows = true;
    };
    static const std::vector<Level>& Levels();
    QualityGovernor(int level, bool adaptive) : level_(level), adaptive_(adaptive) {}
    void Step(int to, double now, double median);

    int level_ = 0;
    bool adaptive_ = false;
    std::vector<double> work_;
    double windowTime_ = 0;     // seconds of frames in work_
    double clock_ = 0;          // seconds of frames seen
    double enteredAt_ = 0;      // when the current level began
    double holdUntil_ = 0;      // no step up before this
    double hold_ = kFirstHold;  // the next hold
    int steppedUpFrom_ = -1;    // the level left by the last step up, while on probation
    // Work at a level over work at the level below, measured after stepping down from it.
    std::vector<double> costRatio_ = std::vector<double>(Levels().size(), 0.0);
    int leftSlow_ = -1;  // the level just left for being slow, and its median work
    double leftSlowMedian_ = 0;
};

}  // namespace fb
