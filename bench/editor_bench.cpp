#include <benchmark/benchmark.h>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "ui/editing_view.h"
#include "model/editor.h"
#include "editor/main_loop.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

struct BenchEditor {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen{frontend};
    Editor ed{screen};

    BenchEditor(int mode, int grid) {
        ed.profile.requestedMode = static_cast<int16_t>(mode);
        ed.state.gridCols = ed.state.gridRows = static_cast<int16_t>(grid);
        for (int x = 1; x <= grid; ++x)
            for (int y = 1; y <= grid; ++y) ed.buffers->cell(1, x, y) = static_cast<int16_t>((x * y) % 16);
        redrawAll(ed);
    }
};

void redrawAllBench(benchmark::State& state) {
    BenchEditor b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        redrawAll(b.ed);
        benchmark::DoNotOptimize(b.screen.framebuffer().row(0));
    }
}
BENCHMARK(redrawAllBench)->ArgNames({"mode", "grid"})->Args({12, 25})->Args({12, 80})->Args({13, 25})->Args({13, 80});

// One pass of the main loop in Draw status with a key waiting: the cursor
// moves right and the new cell is painted.
void handledKeyInDrawBench(benchmark::State& state) {
    BenchEditor b(12, 25);
    b.ed.state.editStatus = EditStatus::Draw;
    const std::string right("\0M", 2);
    for (auto _ : state) {
        paintStep(b.ed);
        b.ed.state.lastKey = right;
        handleKey(b.ed);
    }
}
BENCHMARK(handledKeyInDrawBench);

}  // namespace
}  // namespace tessaro
