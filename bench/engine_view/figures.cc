/*
 * Takes percentiles by nearest rank, so a figure is one of the samples and not a mean of two.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  // 40 samples at 0.95 give rank 38, index 37; the clamp lifts a rank of 0 to 1.
  return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

std::string MedianAndP95(const std::vector<double>& samples_ms) {
  char text[96];
  std::snprintf(text, sizeof(text), "median %.1f ms, p95 %.1f ms (n=%zu)",
                Percentile(samples_ms, 0.5), Percentile(samples_ms, 0.95), samples_ms.size());
  return text;
}

}  // namespace bench
