#include <benchmark/benchmark.h>

#include "context/editor_context.h"
#include "filled_editor.h"
#include "image/paint_tools.h"
#include "model/shape_buffers.h"
#include "ui/drawing_overlay.h"

namespace tessaro {
namespace {

// A fill of the whole 80 x 80 grid with its redraw, the colour changing
// each time so that every fill changes every cell.
void fillBench(benchmark::State& state) {
    FilledEditor g(static_cast<int>(state.range(0)), 80);
    clearArea(g.ed.currentGrid(), g.ed.activeArea());
    int colour = 1;
    for (auto _ : state) {
        g.ed.state.currentColour = static_cast<int16_t>(colour = colour % 15 + 1);
        fillAtCursor(g.ed);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(fillBench)->ArgName("mode")->Arg(12)->Arg(13);

// The largest ellipse, outline and filled, with the redraw of its cells.
void ellipseBench(benchmark::State& state) {
    FilledEditor g(static_cast<int>(state.range(0)), 80);
    const ShapeKind kind = state.range(1) != 0 ? ShapeKind::FilledEllipse : ShapeKind::Ellipse;
    int colour = 1;
    for (auto _ : state) {
        paintShape(g.ed, kind, {1, 1}, {80, 80}, colour = colour % 15 + 1);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(ellipseBench)->ArgNames({"mode", "filled"})->Args({12, 0})->Args({12, 1})->Args({13, 1});

// The outline of the largest rectangle from a mark, moved by one cell each
// time, as a pass of the main loop draws it after a move of the cursor.
void markOutlineBench(benchmark::State& state) {
    FilledEditor g(12, 80);
    g.ed.state.markX = g.ed.state.markY = 1;
    g.ed.state.mirrorDrawing = true;
    DrawingOverlay overlay;
    int16_t step = 0;
    for (auto _ : state) {
        g.ed.state.cursorX = g.ed.state.cursorY = static_cast<int16_t>(79 + (step ^= 1));
        overlay.refresh(g.ed);
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(markOutlineBench);

}  // namespace
}  // namespace tessaro
