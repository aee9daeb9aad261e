// Order statistics of measured times. Pure.
#ifndef VELMORA_BENCH_ENGINE_VIEW_FIGURES_H_
#define VELMORA_BENCH_ENGINE_VIEW_FIGURES_H_

#include <string>
#include <vector>

namespace bench {

// The value below which `fraction` of `samples` lie (nearest rank); 0 for
// no samples.
double Percentile(std::vector<double> samples, double fraction);

// "median 3.2 ms, p95 5.1 ms (n=40)".
std::string MedianAndP95(const std::vector<double>& samples_ms);

}  // namespace bench

#endif  // VELMORA_BENCH_ENGINE_VIEW_FIGURES_H_
