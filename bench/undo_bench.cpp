#include <benchmark/benchmark.h>

#include "context/editor_context.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "filled_editor.h"
#include "image/roll_mirror.h"
#include "image/undo_commands.h"
#include "model/undo_history.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

// An editor in the mode with an 80 x 80 grid full of cells, drawn once, and
// one step that changed every cell of it.
struct UndoableGrid : FilledEditor {
    explicit UndoableGrid(int mode) : FilledEditor(mode, 80) { mirrorCurrentImage(ed, MirrorAxis::X); }
};

// One undo of a step over the whole grid with its redraw of the cells, the
// preview and the indicators. The iterations take turns at undo and redo,
// which are the same swap and the same redraw.
void undoBench(benchmark::State& state) {
    UndoableGrid g(static_cast<int>(state.range(0)));
    bool undone = false;
    for (auto _ : state) {
        undone ? redoChange(g.ed) : undoChange(g.ed);
        undone = !undone;
        benchmark::DoNotOptimize(g.screen.framebuffer().row(0));
    }
}
BENCHMARK(undoBench)->ArgName("mode")->Arg(12)->Arg(13);

// The largest the histories get: all three buffers with the hundred steps
// each keeps, every step over the whole 80 x 80 grid. The time is that of
// recording the 300 steps; the counter is the memory they hold.
void fullHistoriesBench(benchmark::State& state) {
    CellGrid a{}, b{};
    for (int x = 1; x <= 80; ++x)
        for (int y = 1; y <= 80; ++y) b[x][y] = static_cast<int16_t>(1 + (x + y) % 15);
    std::size_t bytes = 0;
    for (auto _ : state) {
        BufferHistories histories;
        for (int buffer = 1; buffer <= 3; ++buffer)
            for (std::size_t i = 0; i < UndoHistory::kDepth; ++i)
                histories.of(buffer).record(i % 2 ? b : a, i % 2 ? a : b);
        bytes = histories.storedBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(fullHistoriesBench)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
