#include <benchmark/benchmark.h>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "screens/title_screen.h"
#include "ui/draw_macro.h"

namespace tessaro {
namespace {

struct TitleBench {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen{frontend};
    MacroPen pen;
    TitleBench() { screen.setMode(12); }
};

// One frame of the slide: both copies drawn and erased, at the start (the
// right copy almost wholly off the screen), half way and where they meet.
void titleSlideStepBench(benchmark::State& state) {
    TitleBench b;
    const int a = static_cast<int>(state.range(0));
    for (auto _ : state) {
        titleSlideStep(b.screen, b.pen, a);
        benchmark::DoNotOptimize(b.screen.framebuffer().row(0));
    }
}
BENCHMARK(titleSlideStepBench)->ArgName("a")->Arg(639)->Arg(359)->Arg(79);

// One frame of the fountain over the finished title with all 100 sparks in
// flight.
void sparkFrameBench(benchmark::State& state) {
    TitleBench b;
    drawTitlePicture(b.screen, b.pen);
    SparkFountain fountain;
    for (int i = 0; i < 200; ++i) sparkFrame(b.screen, fountain);
    for (auto _ : state) {
        sparkFrame(b.screen, fountain);
        benchmark::DoNotOptimize(b.screen.framebuffer().row(0));
    }
}
BENCHMARK(sparkFrameBench);

// The finished picture: the logo, its five fills and the texts.
void titlePictureBench(benchmark::State& state) {
    TitleBench b;
    for (auto _ : state) {
        drawTitlePicture(b.screen, b.pen);
        benchmark::DoNotOptimize(b.screen.framebuffer().row(0));
    }
}
BENCHMARK(titlePictureBench);

}  // namespace
}  // namespace tessaro
