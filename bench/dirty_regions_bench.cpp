#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "device/sdl/frame_convert.h"
#include "screens/title_screen.h"
#include "ui/draw_macro.h"

namespace tessaro {
namespace {

// The finished title with all 100 sparks in flight, its changes taken.
struct SparkScreen {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice screen{frontend};
    MacroPen pen;
    SparkFountain fountain;
    SparkScreen() {
        screen.setMode(12);
        drawTitlePicture(screen, pen);
        for (int i = 0; i < 200; ++i) sparkFrame(screen, fountain);
        fb().takeDirty();
    }
    Framebuffer& fb() { return const_cast<Framebuffer&>(screen.framebuffer()); }
};

PixelLookup greyLookup() {
    PixelLookup lookup{};
    for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = static_cast<uint32_t>(i * 0x010101u);
    return lookup;
}

// One spark frame, its changes taken and converted into a window scale times
// the screen's size, as the window front end presents it: range(1) 1 by the
// changed regions, 0 by the one bounding rectangle. The counters give the
// regions and the framebuffer pixels converted per frame.
void sparkPresentBench(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool byRegions = state.range(1) != 0;
    SparkScreen s;
    const PixelLookup lookup = greyLookup();
    const int w = 640 * scale, h = 480 * scale;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    const PixelTarget target{pixels.data(), w * 4, w, h};
    const PictureBox box = letterbox(w, h);
    std::vector<Rect> regions, written;
    double regionCount = 0, converted = 0;
    for (auto _ : state) {
        sparkFrame(s.screen, s.fountain);
        if (byRegions) {
            s.fb().takeDirtyRegions(regions, 256);
        } else {
            regions.assign(1, s.fb().takeDirty());
        }
        convertRegions(s.fb(), regions, lookup, target, box, written);
        regionCount += static_cast<double>(regions.size());
        for (const Rect& r : regions) converted += r.width() * r.height();
        benchmark::ClobberMemory();
    }
    state.counters["regions"] = benchmark::Counter(regionCount, benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = benchmark::Counter(converted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(sparkPresentBench)->ArgNames({"scale", "regions"})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});

// What tracking costs the drawing: a 640 x 480 screen of single changed
// pixels, scattered, one put each, then the regions taken.
void scatteredPutsBench(benchmark::State& state) {
    Framebuffer fb;
    fb.reset(640, 480);
    std::vector<Rect> regions;
    uint8_t colour = 1;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) fb.put((i * 97) % 640, (i * 61) % 340, colour);
        ++colour;
        fb.takeDirtyRegions(regions, 256);
        benchmark::DoNotOptimize(regions.data());
    }
}
BENCHMARK(scatteredPutsBench);

}  // namespace
}  // namespace tessaro
