#include <benchmark/benchmark.h>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

// The yardsticks the drawing benchmarks are read against: the least a frame
// can cost on this machine.

// A clear of the whole 640 x 480 screen.
void clearScreenBench(benchmark::State& state) {
    HeadlessFrontend frontend({});
    ScreenDevice screen(frontend);
    screen.setMode(12);
    int colour = 0;
    for (auto _ : state) {
        // Something to clear each time, so that the clear does its whole work.
        screen.setPixelAt(320, 240, ++colour & 15);
        screen.clearScreen();
        benchmark::DoNotOptimize(screen.framebuffer().row(0));
    }
}
BENCHMARK(clearScreenBench);

// 6 400 cells of an 80 x 80 grid of cells 5 pixels apart filled one box at a
// time, in colours that change every pass.
void plainCellFillBench(benchmark::State& state) {
    HeadlessFrontend frontend({});
    ScreenDevice screen(frontend);
    screen.setMode(12);
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                screen.fillPixelBox(101 + 5 * x, 31 + 5 * y, 104 + 5 * x, 34 + 5 * y, (x + y + pass) & 15);
        benchmark::DoNotOptimize(screen.framebuffer().row(0));
    }
}
BENCHMARK(plainCellFillBench);

}  // namespace
}  // namespace tessaro
