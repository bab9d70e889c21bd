#include <benchmark/benchmark.h>

#include <string>

#include "device/frontend.h"
#include "device/keys.h"
#include "device/screen_device.h"
#include "filled_editor.h"
#include "model/editor.h"
#include "ui/confirm_box.h"

namespace tessaro {
namespace {

// A keyboard whose every poll brings Enter, so that each box opens, takes
// one key and closes.
class EnterFrontend : public Frontend {
public:
    std::string pollKey(Framebuffer&) override { return ordinaryKey(kKeyEnter); }
    bool shiftHeld() override { return false; }
    double secondsToday() override { return 36000.0; }
    void modeChanged(int, Framebuffer&) override {}
    void presentFrame(Framebuffer&) override {}
};

// One question box over the editing view of a full 25 x 25 grid: the screen
// under it saved, the box drawn, Enter read, the screen put back.
void confirmBoxBench(benchmark::State& state) {
    EnterFrontend frontend;
    ScreenDevice screen(frontend);
    Editor ed(screen);
    fillAndDraw(ed, static_cast<int>(state.range(0)), 25);
    for (auto _ : state) benchmark::DoNotOptimize(confirmBox(ed.target(), "Mirror image to X axis ? "));
}
BENCHMARK(confirmBoxBench)->ArgName("mode")->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro
