#include "device/sdl/frame_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessaro {
namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Window {
    int width, height, padding;
    std::vector<uint32_t> pixels;

    Window(int w, int h, int pad) : width(w), height(h), padding(pad) {
        pixels.assign(static_cast<size_t>(w + pad) * h, kUntouched);
    }
    PixelTarget target() { return {pixels.data(), (width + padding) * 4, width, height}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * (width + padding) + x]; }
};

PixelLookup distinctLookup() {
    PixelLookup lookup{};
    for (size_t i = 0; i < lookup.size(); ++i) lookup[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203u + 7);
    return lookup;
}

Framebuffer noiseScreen(int w, int h, std::mt19937& rng) {
    Framebuffer fb;
    fb.reset(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fb.row(y)[x] = static_cast<uint8_t>(rng());
    return fb;
}

// Each window pixel looked up on its own, straight from the mapping.
void expectMatchesSlowReference(const Framebuffer& fb, Rect source, const PictureBox& box, int winW, int winH,
                                const std::string& label) {
    const PixelLookup lookup = distinctLookup();
    Window window(winW, winH, 3);
    const Rect written = convertFrame(fb, source, lookup, window.target(), box);

    Rect expectedRect;
    int mismatches = 0;
    for (int y = 0; y < winH; ++y) {
        for (int x = 0; x < winW; ++x) {
            uint32_t expected = kUntouched;
            const int64_t tx = x - box.x, ty = y - box.y;
            if (tx >= 0 && tx < box.width && ty >= 0 && ty < box.height) {
                const int sx = static_cast<int>(tx * fb.width() / box.width);
                const int sy = static_cast<int>(ty * fb.height() / box.height);
                if (sx >= source.x0 && sx <= source.x1 && sy >= source.y0 && sy <= source.y1) {
                    expected = lookup[fb.at(sx, sy)];
                    if (expectedRect.empty()) {
                        expectedRect = {x, y, x, y};
                    } else {
                        expectedRect.x0 = std::min(expectedRect.x0, x);
                        expectedRect.y0 = std::min(expectedRect.y0, y);
                        expectedRect.x1 = std::max(expectedRect.x1, x);
                        expectedRect.y1 = std::max(expectedRect.y1, y);
                    }
                }
            }
            if (window.at(x, y) != expected && ++mismatches <= 3)
                ADD_FAILURE() << label << ": window pixel (" << x << ", " << y << ")";
        }
    }
    if (expectedRect.empty()) {
        EXPECT_TRUE(written.empty()) << label;
    } else {
        EXPECT_EQ(written, expectedRect) << label;
    }
    for (size_t row = 0; row < static_cast<size_t>(winH); ++row)
        for (int pad = 0; pad < window.padding; ++pad)
            ASSERT_EQ(window.pixels[row * (winW + window.padding) + winW + pad], kUntouched) << label << ": padding";
}

TEST(FrameConvert, MatchesPerPixelMappingAcrossModesWindowsAndRects) {
    struct ModeSize {
        int w, h;
    };
    struct WindowSize {
        int w, h;
    };
    const ModeSize modes[] = {{320, 200}, {640, 200}, {640, 350}, {640, 480}, {7, 5}};
    const WindowSize windows[] = {{640, 480}, {1024, 768}, {1000, 600}, {800, 900},
                                  {300, 200}, {13, 11},   {961, 721}};
    std::mt19937 rng(12345);
    for (const ModeSize& mode : modes) {
        const Framebuffer fb = noiseScreen(mode.w, mode.h, rng);
        for (const WindowSize& win : windows) {
            const PictureBox box = letterbox(win.w, win.h);
            std::vector<Rect> rects = {
                {0, 0, mode.w - 1, mode.h - 1},
                {0, 0, 0, 0},
                {mode.w - 1, mode.h - 1, mode.w - 1, mode.h - 1},
                {mode.w / 2, mode.h / 3, mode.w / 2 + 3, mode.h / 3 + 2},
            };
            for (int i = 0; i < 4; ++i) {
                int x0 = static_cast<int>(rng() % mode.w), x1 = static_cast<int>(rng() % mode.w);
                int y0 = static_cast<int>(rng() % mode.h), y1 = static_cast<int>(rng() % mode.h);
                rects.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
            }
            for (const Rect& r : rects) {
                const std::string label = std::to_string(mode.w) + "x" + std::to_string(mode.h) + " in " +
                                          std::to_string(win.w) + "x" + std::to_string(win.h) + " rect " +
                                          std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" +
                                          std::to_string(r.x1) + "," + std::to_string(r.y1);
                expectMatchesSlowReference(fb, r, box, win.w, win.h, label);
            }
        }
    }
}

TEST(FrameConvert, ClipsSourceRectsAndBoxesReachingPastTheirEdges) {
    std::mt19937 rng(99);
    const Framebuffer fb = noiseScreen(320, 200, rng);
    expectMatchesSlowReference(fb, {-10, -10, 400, 300}, {0, 0, 640, 480}, 640, 480, "source past the screen");
    expectMatchesSlowReference(fb, {0, 0, 319, 199}, {-50, -30, 800, 600}, 640, 480, "box past the window");
    expectMatchesSlowReference(fb, {300, 180, 319, 199}, {100, 100, 800, 600}, 640, 480, "rect beyond the window");
}

TEST(FrameConvert, EmptyInputsWriteNothing) {
    std::mt19937 rng(7);
    const Framebuffer fb = noiseScreen(640, 480, rng);
    const PixelLookup lookup = distinctLookup();
    Window window(64, 48, 0);
    EXPECT_TRUE(convertFrame(fb, Rect{}, lookup, window.target(), {0, 0, 64, 48}).empty());
    EXPECT_TRUE(convertFrame(fb, {0, 0, 639, 479}, lookup, window.target(), {0, 0, 0, 0}).empty());
    Framebuffer none;
    EXPECT_TRUE(convertFrame(none, {0, 0, 10, 10}, lookup, window.target(), {0, 0, 64, 48}).empty());
    for (uint32_t p : window.pixels) ASSERT_EQ(p, kUntouched);
}

}  // namespace
}  // namespace tessaro
