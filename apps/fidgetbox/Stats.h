#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fb {

/// CPU time per frame (thread CPU clock), the build frame of one scene, the wall-clock interval
/// between frames and peak memory, printed at exit by --stats. The main thread's CPU time alone
/// hides a renderer that works on other threads (a software rasteriser); the interval does not.
class FrameStats {
public:
    /// buildScene: the scene whose build frame is reported, the first frame in which it was built.
    explicit FrameStats(std::string buildScene) : buildScene_(std::move(buildScene)) {}
    void BeginFrame();
    void EndFrame();
    /// Index of the build frame among the measured frames; -1 while the scene has not been built.
    long buildFrame() const { return buildFrame_; }
    std::string Report() const;
    static double ThreadCpuSeconds();
    /// The program's own peak resident memory (VmHWM), in KiB; 0 when the system does not say.
    static long PeakResidentKiB();
    /// The program's resident memory now (VmRSS), in KiB; 0 when the system does not say.
    static long ResidentKiB();

private:
    std::string buildScene_;
    std::vector<double> frameMs_;
    /// From one frame's end to the next one's.
    std::vector<double> intervalMs_;
    std::chrono::steady_clock::time_point lastEnd_{};
    double start_ = 0;
    uint64_t buildsAtStart_ = 0;
    long buildFrame_ = -1;
};

}  // namespace fb
