#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "context/draw_target.h"
#include "device/screen_device.h"
#include "enter_frontend.h"
#include "model/screen_profile.h"
#include "ui/color_picker.h"

namespace tessaro {
namespace {

// One whole call of the picker, opened and closed with Enter; range(0) is
// the mode (13: 256 swatches, 12: 16 on the largest screen).
void openAndCloseBench(benchmark::State& state) {
    EnterFrontend frontend;
    ScreenDevice screen(frontend);
    const ScreenProfile profile = *profileFor(static_cast<int>(state.range(0)));
    screen.setMode(profile.screenMode);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, (x * 7 + y * 13) % 16);
    const DrawTarget target{screen, profile, true};
    for (auto _ : state) benchmark::DoNotOptimize(colorPicker(target, 9));
}
BENCHMARK(openAndCloseBench)->ArgName("mode")->Arg(13)->Arg(12);

}  // namespace
}  // namespace tessaro
