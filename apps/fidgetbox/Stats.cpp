#include "apps/fidgetbox/Stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace fb {

double FrameStats::ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

namespace {
// A "Name:   N kB" line of /proc/self/status, in KiB; 0 when the system does not say.
long StatusKiB(const char* field) {
    const size_t length = std::strlen(field);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0) return std::strtol(line.c_str() + length, nullptr, 10);
    return 0;
}
}  // namespace

long FrameStats::PeakResidentKiB() {
    // VmHWM belongs to this program's own memory; ru_maxrss also keeps what the process held
    // before exec (a 300 MiB parent made a 30-frame run report 314 MiB).
    return StatusKiB("VmHWM:");
}

long FrameStats::ResidentKiB() { return StatusKiB("VmRSS:"); }

void FrameStats::BeginFrame() {
    buildsAtStart_ = SceneManager::BuildCount();
    start_ = ThreadCpuSeconds();
}

void FrameStats::EndFrame() {
    frameMs_.push_back((ThreadCpuSeconds() - start_) * 1000.0);
    auto now = std::chrono::steady_clock::now();
    if (frameMs_.size() > 1) intervalMs_.push_back(std::chrono::duration<double, std::milli>(now - lastEnd_).count());
    lastEnd_ = now;
    if (buildFrame_ < 0 && SceneManager::BuildCount() != buildsAtStart_ &&
        SceneManager::GetActiveScene().name() == buildScene_)
        buildFrame_ = static_cast<long>(frameMs_.size()) - 1;
}

namespace {
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    size_t i = static_cast<size_t>(p * (sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}
}  // namespace

std::string FrameStats::Report() const {
    std::vector<double> v = frameMs_, gaps = intervalMs_;
    std::sort(v.begin(), v.end());
    std::sort(gaps.begin(), gaps.end());
    auto pct = [&](double p) { return Percentile(v, p); };
    double gapSum = 0;
    for (double g : gaps) gapSum += g;
    char build[64] = "none";
    if (buildFrame_ >= 0) std::snprintf(build, sizeof build, "%.3f ms", frameMs_[static_cast<size_t>(buildFrame_)]);
    // The interval's figures come after their names' numbers ("16.67 ms median"): scripts read the
    // CPU figures as the last "median N ms" and "p99 N ms" of the line.
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "frames %zu, CPU per frame: median %.3f ms, p99 %.3f ms, max %.3f ms, build frame %s; peak resident "
                  "memory %.1f MiB",
                  v.size(), pct(0.5), pct(0.99), v.empty() ? 0.0 : v.back(), build, PeakResidentKiB() / 1024.0);
    std::string report = buf;
    // The build frame is allowed far more than play; the slowest frame of play is judged apart.
    if (buildFrame_ >= 0 && static_cast<size_t>(buildFrame_) + 1 < frameMs_.size()) {
        double after = *std::max_element(frameMs_.begin() + buildFrame_ + 1, frameMs_.end());
        std::snprintf(buf, sizeof buf, "; slowest frame after the build frame %.3f ms", after);
        report += buf;
    }
    std::snprintf(buf, sizeof buf, "; frame interval %.2f ms median, %.2f ms p99, %.1f fps; quality %s",
                  Percentile(gaps, 0.5), Percentile(gaps, 0.99), gapSum > 0 ? 1000.0 * gaps.size() / gapSum : 0.0,
                  Renderer::qualityName().c_str());
    report += buf;
    return report;
}

}  // namespace fb
