#include <benchmark/benchmark.h>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "image/buffer_view.h"
#include "model/editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

// The buffer view of an 80 x 80 grid with every buffer and the clipboard
// full of cells, drawn once per iteration.
void bufferViewBench(benchmark::State& state) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen{frontend};
    Editor ed{screen};
    ed.profile.requestedMode = static_cast<int16_t>(state.range(0));
    ed.state.gridCols = ed.state.gridRows = 80;
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y) ed.buffers->cell(b, x, y) = static_cast<int16_t>((x * y + b) % 16);
    redrawAll(ed);
    for (auto _ : state) {
        drawBufferView(ed);
        benchmark::DoNotOptimize(screen.framebuffer().row(0));
    }
}
BENCHMARK(bufferViewBench)->ArgName("mode")->Arg(12)->Arg(13);

}  // namespace
}  // namespace tessaro
