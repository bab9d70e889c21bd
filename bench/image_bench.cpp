#include <benchmark/benchmark.h>

#include "context/editor_context.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "filled_editor.h"
#include "image/buffer_view.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

// The buffer view of an 80 x 80 grid with every buffer and the clipboard
// full of cells, drawn once per iteration.
void bufferViewBench(benchmark::State& state) {
    FilledEditor e(static_cast<int>(state.range(0)), 80);
    EditorContext& ed = e.ed;
    for (auto _ : state) {
        drawBufferView(ed);
        benchmark::DoNotOptimize(ed.screen.framebuffer().row(0));
    }
}
BENCHMARK(bufferViewBench)->ArgName("mode")->Arg(12)->Arg(13);

}  // namespace
}  // namespace tessaro
