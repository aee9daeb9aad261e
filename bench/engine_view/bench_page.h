// The page the benchmark measures: full-window, redrawn on every animation
// frame, counting its own frames; a click handler that reports through the
// title. Pure.
#ifndef VELMORA_BENCH_ENGINE_VIEW_BENCH_PAGE_H_
#define VELMORA_BENCH_ENGINE_VIEW_BENCH_PAGE_H_

#include <string>

namespace bench {

// Titles it sets: "ready" once animating, "click:<n>" after the n-th click,
// "rate:<frames per second>" when told `ReportRateScript()`.
std::string AnimatedPage();
// Starts the page's own frame count anew.
std::string StartCountingScript();
// Sets the title to the page's frame rate since the count started.
std::string ReportRateScript();

}  // namespace bench

#endif  // VELMORA_BENCH_ENGINE_VIEW_BENCH_PAGE_H_
