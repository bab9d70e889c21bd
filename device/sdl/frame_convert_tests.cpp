/*
 * Checks the scaled conversion against a slow one that computes each window pixel by itself, and
 * checks that converting only changed regions ends in the same picture as converting everything.
 * Window stands in for window memory, filled with a marker value so that both missing and stray
 * writes show. The helpers distinctLookup and noiseScreen supply colours and pictures, and the
 * generators have fixed seeds, so each run sees the same data.
 */
#include "device/sdl/frame_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessaro {
namespace {

// Its top byte is 0xDE while distinctLookup gives 0xFF to each entry, so no converted pixel can
// pass for an untouched one.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// Window memory with padding extra pixels after each row; when there are some, the pitch differs
// from the width and writes past a row's end land where a test can find them. target() points into
// pixels, so it is good only while the Window lives and the vector is not resized.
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
    // Colour 0 gives 0xFF000007 and colour 1 gives 0xFF01020A. All 256 values differ, so reading a
    // source pixel of another colour is noticed.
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
            // Tested before dividing: integer division rounds toward zero, so tx = -1 would give
            // column 0 and expect a colour outside the box.
            if (tx >= 0 && tx < box.width && ty >= 0 && ty < box.height) {
                const int sx = static_cast<int>(tx * fb.width() / box.width);
                const int sy = static_cast<int>(ty * fb.height() / box.height);
                if (sx >= source.x0 && sx <= source.x1 && sy >= source.y0 && sy <= source.y1) {
                    expected = lookup[fb.at(sx, sy)];
                    // The first hit makes a rectangle of one pixel and later hits widen it; the
                    // result is what convertFrame must return, with both ends included.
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
    // A span one column too wide at the window's right edge would stay unseen in the loop above;
    // here it shows as a changed padding pixel.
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
    // Small and odd sizes sit beside the usual ones, so the runs cover equal widths, where
    // convertRow needs no stepping, scaling up, and shrinking, where some source pixels have no
    // window pixel.
    const ModeSize modes[] = {{320, 200}, {640, 200}, {640, 350}, {640, 480}, {7, 5}};
    const WindowSize windows[] = {{640, 480}, {1024, 768}, {1000, 600}, {800, 900}, {300, 200}, {13, 11}, {961, 721}};
    std::mt19937 rng(12345);
    for (const ModeSize& mode : modes) {
        const Framebuffer fb = noiseScreen(mode.w, mode.h, rng);
        for (const WindowSize& win : windows) {
            const PictureBox box = letterbox(win.w, win.h);
            // The whole screen, its first and last pixel, and a small block. In the 7 x 5 mode the
            // block runs from 3, 1 to 6, 3, so it still fits.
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
    // The source reaches past all four sides; the reference needs no clipping, as it visits only
    // pixels that exist.
    expectMatchesSlowReference(fb, {-10, -10, 400, 300}, {0, 0, 640, 480}, 640, 480, "source past the screen");
    // With the box starting at -50, window column 0 shows source column 50 * 320 / 800 = 20.
    expectMatchesSlowReference(fb, {0, 0, 319, 199}, {-50, -30, 800, 600}, 640, 480, "box past the window");
    // Column 300 would begin at 100 + 300 * 800 / 320 = 850, past the window's 640, so the
    // returned rectangle must be empty.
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

// Edges are inclusive: columns 0 to 7 and 8 to 15 are apart, while 0 to 8 and 8 to 15 overlap.
bool overlap(const Rect& a, const Rect& b) {
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

// A window kept up to date by converting only the framebuffer's changed
// regions, frame after frame, shows exactly what a fresh conversion of the
// whole framebuffer shows; the window rectangles written are disjoint and lie
// in the window.
TEST(FrameConvert, ChangedRegionsKeepTheWindowEqualToAFullConversion) {
    struct Case {
        int w, h, winW, winH;
        std::size_t mostRegions;
    };
    const Case cases[] = {
        {640, 480, 640, 480, 256},
        {640, 480, 1280, 960, 256},
        {640, 480, 1000, 700, 256},
        {320, 200, 640, 480, 256},
        {640, 200, 961, 721, 256},
        {640, 350, 300, 200, 256},
        {640, 480, 640, 480, 3},
        {320, 200, 1024, 768, 1},
    };
    const PixelLookup lookup = distinctLookup();
    std::mt19937 rng(31337);
    for (const Case& c : cases) {
        Framebuffer fb = noiseScreen(c.w, c.h, rng);
        const PictureBox box = letterbox(c.winW, c.winH);
        Window kept(c.winW, c.winH, 2);
        std::vector<Rect> regions, written;
        // This first round has to fill the whole box, as kept holds only the marker until then and
        // later rounds write changes alone.
        fb.takeDirtyRegions(regions, c.mostRegions);
        convertRegions(fb, regions, lookup, kept.target(), box, written);
        for (int frame = 0; frame < 12; ++frame) {
            const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                                      std::to_string(c.winW) + "x" + std::to_string(c.winH) + " at most " +
                                      std::to_string(c.mostRegions) + ", frame " + std::to_string(frame);
            // Scattered single pixels as the sparks make, now and then a
            // box, and once the whole screen.
            const int sparks = static_cast<int>(rng() % 150);
            for (int i = 0; i < sparks; ++i) {
                const int x = static_cast<int>(rng() % c.w), y = static_cast<int>(rng() % c.h);
                // The value XORed in is 1 to 255, never 0, so each put changes the pixel's colour.
                fb.put(x, y, static_cast<uint8_t>(fb.at(x, y) ^ (1 + rng() % 255)));
            }
            if (frame % 3 == 1) {
                const int x0 = static_cast<int>(rng() % c.w), y0 = static_cast<int>(rng() % c.h);
                const int x1 = std::min(c.w - 1, x0 + static_cast<int>(rng() % 90));
                const int y1 = std::min(c.h - 1, y0 + static_cast<int>(rng() % 40));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) fb.row(y)[x] = static_cast<uint8_t>(rng());
                fb.touch(x0, y0, x1, y1);
            }
            if (frame == 7) {
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) fb.row(y)[x] = static_cast<uint8_t>(x + y);
                fb.markAllDirty();
            }
            fb.takeDirtyRegions(regions, c.mostRegions);
            ASSERT_LE(regions.size(), std::max<std::size_t>(c.mostRegions, 1)) << label;
            convertRegions(fb, regions, lookup, kept.target(), box, written);
            // There may be fewer rectangles than regions: in the 300 x 200 window a region of one
            // pixel can vanish.
            ASSERT_LE(written.size(), regions.size()) << label;
            for (std::size_t i = 0; i < written.size(); ++i) {
                const Rect& r = written[i];
                ASSERT_TRUE(!r.empty() && r.x0 >= 0 && r.y0 >= 0 && r.x1 < c.winW && r.y1 < c.winH) << label;
                for (std::size_t j = i + 1; j < written.size(); ++j) ASSERT_FALSE(overlap(r, written[j])) << label;
            }

            Window fresh(c.winW, c.winH, 2);
            convertFrame(fb, {0, 0, c.w - 1, c.h - 1}, lookup, fresh.target(), box);
            int mismatches = 0;
            for (int y = 0; y < c.winH; ++y)
                for (int x = 0; x < c.winW; ++x)
                    if (kept.at(x, y) != fresh.at(x, y) && ++mismatches <= 3)
                        ADD_FAILURE() << label << ": window pixel (" << x << ", " << y << ")";
            // Stops at the first wrong frame, since kept carries its pixels on and later frames
            // would repeat the error. Bars outside the box hold the marker in both windows and so
            // compare equal.
            ASSERT_EQ(mismatches, 0) << label;
        }
    }
}

TEST(FrameConvert, RegionsWriteWhatEachWritesAlone) {
    std::mt19937 rng(5);
    const Framebuffer fb = noiseScreen(640, 480, rng);
    const PixelLookup lookup = distinctLookup();
    const PictureBox box = letterbox(1000, 750);
    // The second lies wholly in the letterbox bar's shadow: off the window.
    const std::vector<Rect> regions = {{0, 0, 7, 7}, {700, 0, 720, 10}, {632, 472, 639, 479}, {100, 200, 300, 207}};
    Window together(1000, 750, 1), alone(1000, 750, 1);
    std::vector<Rect> written;
    convertRegions(fb, regions, lookup, together.target(), box, written);
    std::vector<Rect> expected;
    for (const Rect& r : regions) {
        const Rect w = convertFrame(fb, r, lookup, alone.target(), box);
        if (!w.empty()) expected.push_back(w);
    }
    EXPECT_EQ(written, expected);
    // Four regions give three rectangles: columns 700 to 720 lie past the screen's last column,
    // 639, and clipping leaves nothing of them.
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(together.pixels, alone.pixels);
    // written still holds three rectangles here, so finding it empty afterwards proves that the
    // call clears it.
    convertRegions(fb, {}, lookup, together.target(), box, written);
    EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace tessaro
