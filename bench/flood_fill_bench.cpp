#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

// Every allocation through operator new in this program is counted, so that
// the fill benchmarks can report how many a fill makes once warmed up. Kept
// out of line: inlined, the compiler takes malloc and free across the pair
// for a mismatch.
namespace {
thread_local long allocations = 0;
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tessaro {
namespace {

constexpr int kBorder = 15;

// Runs fill once untimed, so that the device's work lists have grown, then
// times it and reports the allocations of each timed fill.
template <typename Fill>
void timeFills(benchmark::State& state, Fill fill) {
    fill();
    const long before = allocations;
    for (auto _ : state) {
        fill();
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

// The pictures differ in the shape of the region, which a fill never changes:
// the paint alternates between two colours other than the border, so every
// iteration fills the same pixels again.
enum class Picture { Panel, WholeScreen, Serpentine, Noise };

void drawPicture(ScreenDevice& s, Picture picture) {
    const int w = s.width(), h = s.height();
    switch (picture) {
    case Picture::Panel:
        // The status panel's frame in mode 12: the largest of its three fills.
        s.drawBox(0, 240, 180, 479, kBorder);
        s.drawLine(0, 348, 180, 348, kBorder);
        s.drawLine(0, 444, 180, 444, kBorder);
        break;
    case Picture::WholeScreen: break;
    case Picture::Serpentine:
        // Walls from alternate edges: one path that turns at every wall, so
        // the fill keeps finding new spans above and below.
        for (int x = 2; x < w; x += 4) {
            if ((x / 4) % 2 == 0) s.drawLine(x, 0, x, h - 3, kBorder);
            else s.drawLine(x, 2, x, h - 1, kBorder);
        }
        break;
    case Picture::Noise: {
        // A quarter of the pixels are border: a ragged region full of holes.
        std::mt19937 random(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (random() % 4 == 0) s.setPixel(x, y, kBorder);
        s.setPixel(1, 1, 0);
        break;
    }
    }
}

// range(0) is the mode, range(1) the picture.
void floodFillBench(benchmark::State& state) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};
    s.setMode(static_cast<int>(state.range(0)));
    const auto picture = static_cast<Picture>(state.range(1));
    drawPicture(s, picture);
    const double seedY = picture == Picture::Panel ? 253 : 1;
    int paint = 1;
    timeFills(state, [&] {
        s.floodFill(1, seedY, paint, kBorder);
        paint = 3 - paint;
        benchmark::DoNotOptimize(s.framebuffer().row(0));
    });
}
BENCHMARK(floodFillBench)
    ->ArgNames({"mode", "picture"})
    ->Args({12, static_cast<int>(Picture::Panel)})
    ->Args({7, static_cast<int>(Picture::WholeScreen)})
    ->Args({12, static_cast<int>(Picture::WholeScreen)})
    ->Args({13, static_cast<int>(Picture::WholeScreen)})
    ->Args({12, static_cast<int>(Picture::Serpentine)})
    ->Args({12, static_cast<int>(Picture::Noise)});

// A fill that finds its seed on the border, or off the screen, does nothing
// and should cost nothing either.
void floodFillNothingBench(benchmark::State& state) {
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};
    s.setMode(12);
    s.setPixel(5, 5, kBorder);
    const double seedX = state.range(0) == 0 ? 5 : -1;
    timeFills(state, [&] { s.floodFill(seedX, 5, 2, kBorder); });
}
BENCHMARK(floodFillNothingBench)->ArgNames({"offscreen"})->Arg(0)->Arg(1);

}  // namespace
}  // namespace tessaro
