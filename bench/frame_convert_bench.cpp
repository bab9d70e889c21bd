/*
 * Times convertFrame as it turns a 640 x 480 framebuffer of colour indices into 32-bit pixels, at
 * its own size and at twice that, for the whole frame and for a 16 x 16 rectangle. The picture,
 * the lookup and the target are built before the timed loop, so that only the conversion is
 * measured.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "device/sdl/frame_convert.h"

namespace tessaro {
namespace {

Framebuffer patternScreen() {
    Framebuffer fb;
    fb.reset(640, 480);
    // Blocks of 14 x 14 pixels step through the 16 colours along both axes: pixel (28, 14) gets (2
    // + 1) & 15 = 3.
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) fb.row(y)[x] = static_cast<uint8_t>((x / 14 + y / 14) & 15);
    return fb;
}

PixelLookup greyLookup() {
    PixelLookup lookup{};
    for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = static_cast<uint32_t>(i * 0x010101u);
    return lookup;
}

// A 640 x 480 framebuffer shown in a window scale times its size; range(1) is
// the side of the square dirty rectangle, 0 for the whole frame.
void convertFrameBench(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    const Framebuffer fb = patternScreen();
    const PixelLookup lookup = greyLookup();
    const int w = 640 * scale, h = 480 * scale;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    const PixelTarget target{pixels.data(), w * 4, w, h};
    const PictureBox box = letterbox(w, h);
    // The corners are inclusive, hence the - 1: side 16 covers columns 200 to 215 and rows 72 to
    // 87.
    const Rect source = side == 0 ? Rect{0, 0, 639, 479} : Rect{200, 72, 200 + side - 1, 72 + side - 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertFrame(fb, source, lookup, target, box));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * source.width() * source.height());
}

BENCHMARK(convertFrameBench)->ArgNames({"scale", "rect"})->Args({1, 0})->Args({2, 0})->Args({1, 16})->Args({2, 16});

}  // namespace
}  // namespace tessaro
