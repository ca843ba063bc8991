#pragma once
// STREAM triad a = b + s c over N doubles (24 bytes moved per element): the memory bandwidth this
// machine reaches in the same run, next to which per-element figures can be read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace fb::bench {

inline void Triad(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
    const double s = 3.0;
    for (auto _ : state) {
        double* __restrict pa = a.data();
        const double* __restrict pb = b.data();
        const double* __restrict pc = c.data();
        for (size_t i = 0; i < n; ++i) pa[i] = pb[i] + s * pc[i];
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(3 * sizeof(double) * n));
}

/// Working sets of 48 KiB (L2), 1.5 MiB and 24 MiB (L3) and 384 MiB (memory, over 4x the L3: the
/// STREAM rule for a bandwidth figure).
inline void TriadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(2000)->Arg(64000)->Arg(1000000)->Arg(16000000)->Unit(benchmark::kMicrosecond);
}

}  // namespace fb::bench
