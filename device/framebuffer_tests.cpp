/*
 * Tests how Framebuffer records changes and hands them over, both as one bounding rectangle and as
 * a list of regions built from the changed tiles. Most tests start from a screen whose initial
 * all-changed state has been taken, change some pixels with put() or touch(), then compare what is
 * taken with the expected rectangles. Taking consumes the changes, so a second take in a row must
 * give nothing. Fixed cases come first, and a randomised test at the end checks the regions
 * against a separate per-pixel record of what was changed.
 */
#include "device/framebuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tessaro {
namespace {

constexpr int kTile = Framebuffer::kTileSize;

// reset() marks the whole screen changed, so that mark is taken and dropped here; otherwise every
// later change would vanish inside a full-screen region.
Framebuffer cleanScreen(int w, int h) {
    Framebuffer fb;
    fb.reset(w, h);
    fb.takeDirty();
    return fb;
}

std::vector<Rect> regionsOf(Framebuffer& fb, std::size_t most = 1000) {
    std::vector<Rect> out{{1, 2, 3, 4}};  // whatever was there is replaced
    fb.takeDirtyRegions(out, most);
    return out;
}

bool inside(const Rect& r, int x, int y) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// Rectangles are inclusive, so sharing one column or row counts as overlap: x ranges 0 to 7 and 8
// to 15 are apart because 7 < 8, while 0 to 8 and 8 to 15 are not.
bool overlap(const Rect& a, const Rect& b) {
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

std::string show(const std::vector<Rect>& rects) {
    std::string s;
    for (const Rect& r : rects)
        s += "{" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "," + std::to_string(r.x1) + "," +
             std::to_string(r.y1) + "} ";
    return s;
}

TEST(FramebufferDirty, NothingChangedGivesNoRegion) {
    Framebuffer fb = cleanScreen(640, 480);
    EXPECT_TRUE(regionsOf(fb).empty());
    fb.put(10, 10, 0);  // the colour it already has
    EXPECT_TRUE(regionsOf(fb).empty());
    EXPECT_TRUE(fb.takeDirty().empty());
    // Never reset, so it has no tiles at all; the empty bounding rectangle must end the call
    // before any tile is read.
    Framebuffer none;
    EXPECT_TRUE(regionsOf(none).empty());
}

TEST(FramebufferDirty, WholeScreenChangeGivesOneRegionAtEverySize) {
    struct Size {
        int w, h;
    };
    // Sizes that are not multiples of the tile size have partial tiles at the right or bottom. At
    // 641 wide there are 81 tile columns and the last holds a single pixel column, so the region
    // must be cut back to x = 640.
    for (Size size : {Size{640, 480}, {640, 350}, {640, 200}, {320, 200}, {7, 5}, {641, 479}, {8, 8}, {1, 1}}) {
        Framebuffer fb;
        fb.reset(size.w, size.h);
        const Rect whole{0, 0, size.w - 1, size.h - 1};
        EXPECT_EQ(regionsOf(fb), std::vector<Rect>{whole}) << size.w << "x" << size.h << " after reset";
        EXPECT_TRUE(regionsOf(fb).empty()) << size.w << "x" << size.h << " taken twice";
        fb.markAllDirty();
        EXPECT_EQ(regionsOf(fb), std::vector<Rect>{whole}) << size.w << "x" << size.h << " marked";
        fb.touch(0, 0, size.w - 1, size.h - 1);
        fb.put(0, 0, 9);
        EXPECT_EQ(regionsOf(fb), std::vector<Rect>{whole}) << size.w << "x" << size.h << " touched";
    }
}

// The comparison includes order: regions come by the tile row they start in, then left to right.
// Their edges are tile edges except where the bounding rectangle cuts them. For the two far pixels
// the bound is {3,3,600,400}: tile 0,0 spans 0 to 7 and is cut to {3,3,7,7}, and the tile starting
// at 600,400 is cut to that one pixel.
TEST(FramebufferDirty, RegionsFollowTheChangedTiles) {
    struct Case {
        const char* what;
        std::vector<Rect> touches;
        std::vector<Rect> regions;
    };
    const Case cases[] = {
        {"one pixel", {{100, 50, 100, 50}}, {{100, 50, 100, 50}}},
        {"two far pixels: two tiles, not their bounding rectangle",
         {{3, 3, 3, 3}, {600, 400, 600, 400}},
         {{3, 3, 7, 7}, {600, 400, 600, 400}}},
        {"two pixels of neighbouring tiles on one row: one run", {{7, 10, 7, 10}, {8, 12, 8, 12}}, {{7, 10, 8, 12}}},
        {"two pixels of one tile", {{17, 17, 17, 17}, {22, 20, 22, 20}}, {{17, 17, 22, 20}}},
        {"a box over many tiles", {{20, 30, 200, 100}}, {{20, 30, 200, 100}}},
        {"a line across the screen", {{0, 240, 639, 240}}, {{0, 240, 639, 240}}},
        {"a column down the screen", {{333, 0, 333, 479}}, {{333, 0, 333, 479}}},
        {"an L: the arm and the foot differ in width",
         {{0, 0, 7, 31}, {0, 32, 63, 39}},
         {{0, 0, 7, 31}, {0, 32, 63, 39}}},
        {"a T upside down: the foot is wider, the arm is kept",
         {{24, 0, 31, 15}, {0, 16, 63, 23}},
         {{24, 0, 31, 15}, {0, 16, 63, 23}}},
        {"two columns side by side stay apart", {{0, 0, 7, 63}, {32, 0, 39, 63}}, {{0, 0, 7, 63}, {32, 0, 39, 63}}},
        {"the last tiles of a screen that is not whole tiles wide",
         {{639, 479, 639, 479}, {632, 472, 632, 472}},
         {{632, 472, 639, 479}}},
        {"a span reaching off the screen is cut to it",
         {{-5, -5, 2, 2}, {630, 470, 700, 500}},
         {{0, 0, 7, 7}, {624, 464, 639, 479}}},
    };
    for (const Case& c : cases) {
        Framebuffer fb = cleanScreen(640, 480);
        for (const Rect& t : c.touches) fb.touch(t.x0, t.y0, t.x1, t.y1);
        const std::vector<Rect> regions = regionsOf(fb);
        EXPECT_EQ(regions, c.regions) << c.what << ": " << show(regions);
    }
}

TEST(FramebufferDirty, TooManyRegionsGiveTheBoundingRectangle) {
    Framebuffer fb = cleanScreen(640, 480);
    // Five separate tiles on a diagonal.
    for (int i = 0; i < 5; ++i) fb.put(i * 3 * kTile + 1, i * 3 * kTile + 2, 7);
    // The pixels are (1,2), (25,26), (49,50), (73,74) and (97,98), so the bound is {1,2,97,98}.
    // Two unchanged tile rows lie between neighbours, so no run can extend another.
    const Rect bound = fb.dirty();
    // Copied before the first take, because taking the regions would leave nothing to try the
    // smaller limit on.
    Framebuffer same = fb;
    EXPECT_EQ(regionsOf(fb, 5).size(), 5u) << "exactly as many as allowed";
    EXPECT_EQ(regionsOf(same, 4), std::vector<Rect>{bound});
    EXPECT_TRUE(same.takeDirty().empty()) << "the fallback forgets the changes too";
    EXPECT_TRUE(regionsOf(same).empty());
}

TEST(FramebufferDirty, TakingEitherWayForgetsBoth) {
    Framebuffer fb = cleanScreen(640, 480);
    fb.put(5, 5, 1);
    EXPECT_EQ(fb.takeDirty(), (Rect{5, 5, 5, 5}));
    fb.put(300, 300, 1);
    EXPECT_EQ(regionsOf(fb), std::vector<Rect>{(Rect{300, 300, 300, 300})}) << "the first pixel's tile was cleared";
    // Needs a colour other than the 1 already there, since put() records nothing for an equal one.
    fb.put(5, 5, 2);
    fb.put(400, 10, 2);
    EXPECT_EQ(fb.dirty(), (Rect{5, 5, 400, 10}));
    EXPECT_EQ(regionsOf(fb).size(), 2u);
    EXPECT_TRUE(fb.takeDirty().empty());
}

TEST(FramebufferDirty, ResetToAnotherSizeStartsAfresh) {
    Framebuffer fb;
    fb.reset(640, 480);
    fb.put(639, 479, 3);
    // The smaller screen must not inherit the change at 639,479, or the bounding rectangle would
    // reach beyond its last pixel, 319,199.
    fb.reset(320, 200);
    EXPECT_EQ(regionsOf(fb), std::vector<Rect>{(Rect{0, 0, 319, 199})});
    fb.put(319, 199, 3);
    EXPECT_EQ(regionsOf(fb), std::vector<Rect>{(Rect{319, 199, 319, 199})});
    EXPECT_EQ(fb.tileColumns(), 40);
    EXPECT_EQ(fb.tileRows(), 25);
}

// Random pixels and spans: every changed pixel lies in exactly one region,
// the regions lie on the screen, and every tile a region covers holds a
// change within that region (nothing unchanged is sent for want of detail).
TEST(FramebufferDirty, RegionsCoverEveryChangeAndLittleElse) {
    struct Size {
        int w, h;
    };
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(2024);
    for (Size size : {Size{640, 480}, {320, 200}, {641, 351}, {13, 9}}) {
        // One framebuffer serves all 40 rounds while the record starts empty each time, so a tile
        // flag left over from an earlier round can show up as a tile without a change.
        Framebuffer fb = cleanScreen(size.w, size.h);
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> changed(static_cast<size_t>(size.w) * size.h, 0);
            const auto mark = [&](int x0, int y0, int x1, int y1) {
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) changed[static_cast<size_t>(y) * size.w + x] = 1;
            };
            const int pixels = static_cast<int>(rng() % 200);
            for (int i = 0; i < pixels; ++i) {
                const int x = static_cast<int>(rng() % size.w), y = static_cast<int>(rng() % size.h);
                // XOR with 1 to 15 always alters the colour, so put() is sure to record the pixel
                // that mark() notes.
                const auto colour = static_cast<uint8_t>(fb.at(x, y) ^ (1 + rng() % 15));
                fb.put(x, y, colour);
                mark(x, y, x, y);
            }
            const int spans = static_cast<int>(rng() % 4);
            for (int i = 0; i < spans; ++i) {
                int x0 = static_cast<int>(rng() % size.w), x1 = static_cast<int>(rng() % size.w);
                const int y0 = static_cast<int>(rng() % size.h);
                const int y1 = std::min(y0 + static_cast<int>(rng() % 20), size.h - 1);
                if (x0 > x1) std::swap(x0, x1);
                fb.touch(x0, y0, x1, y1);
                mark(x0, y0, x1, y1);
            }
            // The limit is far above the 4800 tiles of the largest screen, so the
            // bounding-rectangle fallback cannot hide a fault in the regions.
            const std::vector<Rect> regions = regionsOf(fb, 100000);
            const std::string label =
                std::to_string(size.w) + "x" + std::to_string(size.h) + " round " + std::to_string(round);
            for (size_t i = 0; i < regions.size(); ++i) {
                const Rect& r = regions[i];
                ASSERT_FALSE(r.empty()) << label;
                // Must hold before the tile check below, which uses the region's corners to index
                // the record.
                ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 < size.w && r.y1 < size.h) << label << show(regions);
                for (size_t j = i + 1; j < regions.size(); ++j)
                    ASSERT_FALSE(overlap(r, regions[j])) << label << show(regions);
                for (int ty = r.y0 / kTile; ty <= r.y1 / kTile; ++ty) {
                    for (int tx = r.x0 / kTile; tx <= r.x1 / kTile; ++tx) {
                        bool any = false;
                        // Looks only at the part of the tile inside the region: for {3,3,7,7} that
                        // is pixels 3 to 7 each way.
                        for (int y = std::max(r.y0, ty * kTile); y <= std::min(r.y1, ty * kTile + kTile - 1); ++y)
                            for (int x = std::max(r.x0, tx * kTile); x <= std::min(r.x1, tx * kTile + kTile - 1); ++x)
                                any = any || changed[static_cast<size_t>(y) * size.w + x];
                        ASSERT_TRUE(any) << label << ": tile " << tx << "," << ty << " of a region has no change";
                    }
                }
            }
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < size.w; ++x) {
                    if (!changed[static_cast<size_t>(y) * size.w + x]) continue;
                    // Zero holders would mean a lost change, two or more a pixel sent twice.
                    int holders = 0;
                    for (const Rect& r : regions) holders += inside(r, x, y);
                    ASSERT_EQ(holders, 1) << label << ": pixel " << x << "," << y << " in " << show(regions);
                }
            }
            EXPECT_TRUE(regionsOf(fb).empty()) << label;
        }
    }
}

}  // namespace
}  // namespace tessaro
