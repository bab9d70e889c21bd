#include <benchmark/benchmark.h>

#include <string>

#include "context/editor_context.h"
#include "device/screen_device.h"
#include "enter_frontend.h"
#include "filled_editor.h"
#include "ui/confirm_box.h"

namespace tessaro {
namespace {

// One question box over the editing view of a full 25 x 25 grid: the screen
// under it saved, the box drawn, Enter read, the screen put back.
void confirmBoxBench(benchmark::State& state) {
    EnterFrontend frontend;
    ScreenDevice screen(frontend);
    EditorContext ed(screen);
    fillAndDraw(ed, static_cast<int>(state.range(0)), 25);
    for (auto _ : state) benchmark::DoNotOptimize(confirmBox(ed.target(), "Mirror image to X axis ? "));
}
BENCHMARK(confirmBoxBench)->ArgName("mode")->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro
