#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fb {

/// CPU time per frame (thread CPU clock) and peak memory, printed at exit by --stats.
class FrameStats {
public:
    void BeginFrame();
    void EndFrame();
    std::string Report() const;
    static double ThreadCpuSeconds();
    /// The program's own peak resident memory (VmHWM), in KiB; 0 when the system does not say.
    static long PeakResidentKiB();

private:
    std::vector<double> frameMs_;
    double start_ = 0;
};

}  // namespace fb
