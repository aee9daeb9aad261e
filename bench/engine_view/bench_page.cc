#include "bench_page.h"

namespace bench {

std::string AnimatedPage() {
  // Every frame moves a block and changes the background, so that each one
  // differs from the last and the screencast has something to send.
  return R"(<html><head><title>loading</title><style>
body { margin: 0; overflow: hidden; font: 40px sans-serif }
#stage { position: absolute; inset: 0 }
#block { position: absolute; top: 300px; width: 200px; height: 200px; background: #1040c0 }
</style></head><body><div id="stage"><div id="block"></div></div><script>
let frames = 0, counted = 0, since = performance.now(), clicks = 0;
function draw(now) {
  frames++; counted++;
  block.style.left = (now / 2 % 1237) + 'px';
  stage.style.background = 'hsl(' + (frames % 360) + ', 60%, 80%)';
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
function startCounting() { counted = 0; since = performance.now(); }
function reportRate() {
  document.title = 'rate:' + (counted * 1000 / (performance.now() - since)).toFixed(1);
}
addEventListener('click', () => document.title = 'click:' + (++clicks));
document.title = 'ready';
</script></body></html>)";
}

std::string StartCountingScript() { return "startCounting()"; }

std::string ReportRateScript() { return "reportRate()"; }

}  // namespace bench
