#include <benchmark/benchmark.h>

#include "context/editor_context.h"
#include "filled_editor.h"
#include "image/roll_mirror.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

// What a roll by 99, the most the step field takes, does after its answer:
// the cells move and the editing view is drawn again.
void rollBy99Bench(benchmark::State& state) {
    FilledEditor g(static_cast<int>(state.range(0)), 80);
    g.ed.state.rollHorizontal = state.range(1) != 0;
    for (auto _ : state) {
        rollCurrentImage(g.ed, 99);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(rollBy99Bench)->ArgNames({"mode", "horizontal"})->Args({12, 1})->Args({12, 0})->Args({13, 1});

void mirrorBench(benchmark::State& state) {
    FilledEditor g(static_cast<int>(state.range(0)), 80);
    const MirrorAxis axis = state.range(1) != 0 ? MirrorAxis::X : MirrorAxis::Y;
    for (auto _ : state) {
        mirrorCurrentImage(g.ed, axis);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(mirrorBench)->ArgNames({"mode", "x"})->Args({12, 1})->Args({12, 0})->Args({13, 1});

// The redraw alone, to tell the cells' share from the drawing's.
void editingViewBench(benchmark::State& state) {
    FilledEditor g(static_cast<int>(state.range(0)), 80);
    for (auto _ : state) {
        drawEditingView(g.ed);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(editingViewBench)->ArgName("mode")->Arg(12)->Arg(13);

}  // namespace
}  // namespace tessaro
