#include <benchmark/benchmark.h>

#include "context/editor_context.h"
#include "editor/main_loop.h"
#include "filled_editor.h"
#include "ui/editing_view.h"
#include "ui/status_panel.h"

namespace tessaro {
namespace {

void redrawAllBench(benchmark::State& state) {
    FilledEditor b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        redrawAll(b.ed);
        benchmark::DoNotOptimize(b.screen.framebuffer().row(0));
    }
}
BENCHMARK(redrawAllBench)->ArgNames({"mode", "grid"})->Args({12, 25})->Args({12, 80})->Args({13, 25})->Args({13, 80});

// One pass of the main loop in Draw status with a key waiting: the cursor
// moves right and the new cell is painted.
void handledKeyInDrawBench(benchmark::State& state) {
    FilledEditor b(12, 25);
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
