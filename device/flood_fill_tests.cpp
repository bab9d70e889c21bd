#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

constexpr int kBorder = 15;

struct Picture {
    const char* name;
    std::function<void(ScreenDevice&)> draw;
};

// Pictures that each trouble a span fill in their own way, drawn in border
// colour kBorder on whatever the mode's size is.
std::vector<Picture> pictures() {
    return {
        {"empty screen", [](ScreenDevice&) {}},
        {"noise of four colours",
         [](ScreenDevice& s) {
             // Border on about a third of the pixels: many small regions,
             // holes, and spans that meet only through one pixel.
             std::mt19937 random(11);
             const int colours[] = {kBorder, 0, 1, 2, kBorder, 3};
             for (int y = 0; y < s.height(); ++y)
                 for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, colours[random() % 6]);
         }},
        {"sparse noise of every colour",
         [](ScreenDevice& s) {
             std::mt19937 random(12);
             for (int y = 0; y < s.height(); ++y)
                 for (int x = 0; x < s.width(); ++x)
                     s.setPixel(x, y, random() % 8 == 0 ? kBorder : static_cast<int>(random() % 256));
         }},
        {"runs of every length",
         [](ScreenDevice& s) {
             // Row y has open runs of y % 37 + 1 pixels between single border
             // pixels, shifted along from row to row, and inside them stripes
             // of colour 2 of another length: searches that stop at, just
             // before and just after every place in a word of pixels.
             for (int y = 0; y < s.height(); ++y) {
                 const int period = y % 37 + 2, stripe = y % 11 + 1;
                 for (int x = 0; x < s.width(); ++x) {
                     if ((x + 5 * y) % period == 0) s.setPixel(x, y, kBorder);
                     else if ((x / stripe) % 2 == 1) s.setPixel(x, y, 2);
                 }
             }
         }},
        {"random lines and boxes",
         [](ScreenDevice& s) {
             std::mt19937 random(13);
             auto at = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
             for (int i = 0; i < 40; ++i) {
                 const int x0 = at(s.width()), y0 = at(s.height()), x1 = at(s.width()), y1 = at(s.height());
                 if (i % 3 == 0) s.drawBox(x0, y0, x1, y1, kBorder);
                 else s.drawLine(x0, y0, x1, y1, kBorder);
             }
         }},
        {"rings with gaps",
         [](ScreenDevice& s) {
             // Nested boxes, each open on a side the next one closes: a path
             // that winds inwards, and the innermost box a hole in it.
             const int cx = s.width() / 2, cy = s.height() / 2;
             for (int r = 4; r < cy - 2; r += 6) {
                 s.drawBox(cx - r, cy - r, cx + r, cy + r, kBorder);
                 const int gap = (r / 6) % 4;
                 if (gap == 0) s.setPixel(cx, cy - r, 4);
                 if (gap == 1) s.setPixel(cx + r, cy, 4);
                 if (gap == 2) s.setPixel(cx, cy + r, 4);
                 if (gap == 3) s.setPixel(cx - r, cy, 4);
             }
         }},
        {"spiral",
         [](ScreenDevice& s) {
             // One corridor a pixel wide between walls a pixel wide, from the
             // top left corner round and round to the middle: the longest
             // path a fill can be asked to follow.
             const int w = s.width(), h = s.height();
             s.fillBox(0, 0, w - 1, h - 1, kBorder);
             auto uncut = [&](int x, int y) { return s.framebuffer().contains(x, y) && s.getPixel(x, y) == kBorder; };
             const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
             int x = 0, y = 0, d = 0;
             s.setPixel(0, 0, 0);
             for (int turns = 0; turns < 2;) {
                 if (uncut(x + 2 * dx[d], y + 2 * dy[d])) {
                     s.setPixel(x + dx[d], y + dy[d], 0);
                     x += 2 * dx[d], y += 2 * dy[d];
                     s.setPixel(x, y, 0);
                     turns = 0;
                 } else {
                     d = (d + 1) % 4;
                     ++turns;
                 }
             }
         }},
        {"serpentine",
         [](ScreenDevice& s) {
             for (int x = 2; x < s.width(); x += 3) {
                 if ((x / 3) % 2 == 0) s.drawLine(x, 0, x, s.height() - 2, kBorder);
                 else s.drawLine(x, 1, x, s.height() - 1, kBorder);
             }
         }},
        {"checkerboard and diagonals",
         [](ScreenDevice& s) {
             // Regions that touch only at corners are separate regions.
             for (int y = 0; y < s.height() / 2; ++y)
                 for (int x = 0; x < s.width(); ++x)
                     if ((x + y) % 2 == 0) s.setPixel(x, y, kBorder);
             s.drawLine(0, s.height() / 2, s.width() - 1, s.height() - 1, kBorder);
             s.drawLine(s.width() / 2, s.height() / 2, 0, s.height() - 1, kBorder);
         }},
        {"walls of a five by five grid",
         [](ScreenDevice& s) {
             // Rectangles, those at the screen's edges open to it, with
             // stripes of colours 2 and 5 inside that a fill may already
             // have. Some only look like rectangles: the one of the seed at a
             // third across and a quarter down has a gap in its right wall,
             // the one in the middle a border pixel inside, the one of the
             // seed a quarter across at the bottom a border pixel in a corner.
             const int w = s.width(), h = s.height();
             for (int y = 0; y < h; ++y)
                 for (int x = 0; x < w; ++x)
                     if ((x / 3 + y / 2) % 5 == 1) s.setPixel(x, y, (x + y) % 7 == 0 ? 5 : 2);
             for (int i = 1; i <= 4; ++i) {
                 s.drawLine(i * w / 5, 0, i * w / 5, h - 1, kBorder);
                 s.drawLine(0, i * h / 5, w - 1, i * h / 5, kBorder);
             }
             s.setPixel(2 * w / 5, 3 * h / 10, 0);
             s.setPixel(w / 2 - 3, h / 2 + 5, kBorder);
             s.setPixel(w / 5 + 1, h - 1, kBorder);
         }},
    };
}

// The fill as it is defined, with nothing clever: every pixel reached from the
// seed through up, down, left and right steps over pixels not of the border
// colour, found breadth first with a map of those already found. Returns the
// picture expected after the fill and the rectangle of the pixels it changes.
std::pair<std::vector<uint8_t>, Rect> referenceFill(const Framebuffer& fb, int sx, int sy, uint8_t paint,
                                                    uint8_t border) {
    const int w = fb.width(), h = fb.height();
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) out.insert(out.end(), fb.row(y), fb.row(y) + w);
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    Rect changed;
    if (!fb.contains(sx, sy) || out[index(sx, sy)] == border) return {out, changed};
    std::vector<bool> found(out.size(), false);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    found[index(sx, sy)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int nx = x + step[0], ny = y + step[1];
            if (fb.contains(nx, ny) && !found[index(nx, ny)] && out[index(nx, ny)] != border) {
                found[index(nx, ny)] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!found[index(x, y)] || out[index(x, y)] == paint) continue;
            out[index(x, y)] = paint;
            if (changed.empty()) changed = {x, y, x, y};
            changed = {
                std::min(changed.x0, x), std::min(changed.y0, y), std::max(changed.x1, x), std::max(changed.y1, y)};
        }
    return {out, changed};
}

// Empty when the screen shows expected; otherwise where and how it differs.
std::string differences(const Framebuffer& fb, const std::vector<uint8_t>& expected) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
            const int want = expected[static_cast<size_t>(y) * fb.width() + x], got = fb.at(x, y);
            if (want == got) continue;
            if (count++ == 0) first << "first at (" << x << ", " << y << "): " << got << " for " << want;
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, " + first.str();
}

// Takes the changed rectangle at every frame, as a window would.
struct ChangeTakingFrontend : HeadlessFrontend {
    ChangeTakingFrontend() : HeadlessFrontend(KeyScript{}) {}
    void presentFrame(Framebuffer& screen) override { taken = screen.takeDirty(); }
    Rect taken;
};

struct FloodFill : ::testing::Test {
    ChangeTakingFrontend frontend;
    ScreenDevice s{frontend};

    // The rectangle changed by f.
    Rect changedBy(const std::function<void()>& f) {
        s.presentFrame();
        f();
        s.presentFrame();
        return frontend.taken;
    }

    // Fills on the picture as it stands and compares the pixels and the
    // changed rectangle with the reference.
    void checkFill(double sx, double sy, int paint, int border) {
        const uint8_t mask = static_cast<uint8_t>(s.facts().colours - 1);
        const auto [expected, changed] = referenceFill(s.framebuffer(),
                                                       static_cast<int>(std::nearbyint(sx)),
                                                       static_cast<int>(std::nearbyint(sy)),
                                                       static_cast<uint8_t>(paint & mask),
                                                       static_cast<uint8_t>(border & mask));
        EXPECT_EQ(changedBy([&] { s.floodFill(sx, sy, paint, border); }), changed);
        EXPECT_EQ(differences(s.framebuffer(), expected), "");
    }
};

struct FloodFillInMode : FloodFill, ::testing::WithParamInterface<int> {};

TEST_P(FloodFillInMode, MatchesTheReferenceOnEveryPicture) {
    s.setMode(GetParam());
    const int w = s.width(), h = s.height();
    struct Seed {
        int x, y;
    };
    // The corners, the middles of the edges and a few places inside.
    const Seed seeds[] = {{0, 0},
                          {w - 1, 0},
                          {0, h - 1},
                          {w - 1, h - 1},
                          {w / 2, 0},
                          {w / 2, h - 1},
                          {0, h / 2},
                          {w - 1, h / 2},
                          {w / 2 + 1, h / 2 + 1},
                          {w / 3, h / 4},
                          {w / 4, h - 3}};
    for (const Picture& picture : pictures()) {
        for (const Seed& seed : seeds) {
            s.clearScreen();
            picture.draw(s);
            const int inside = s.getPixel(seed.x, seed.y);
            // Another colour, the colour already inside, and the border colour
            // itself, which the fill then cannot tell from the frame.
            for (int paint : {inside == 2 ? 5 : 2, inside, kBorder}) {
                SCOPED_TRACE(::testing::Message()
                             << picture.name << ", seed (" << seed.x << ", " << seed.y << "), paint " << paint);
                checkFill(seed.x, seed.y, paint, kBorder);
                // A second fill from the same seed meets the first's work and
                // whatever the first left in the device's work lists.
                checkFill(seed.x, seed.y, paint == kBorder ? 6 : paint ^ 1, kBorder);
                if (HasFailure()) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGraphicsMode, FloodFillInMode, ::testing::Values(7, 8, 9, 12, 13),
                         [](const ::testing::TestParamInfo<int>& mode) { return "Mode" + std::to_string(mode.param); });

TEST_F(FloodFill, WorkListsCarryNothingOverFromALargerMode) {
    // The large region's work is left behind in mode 12; the fills in the
    // smaller mode must see only their own screen.
    s.setMode(12);
    checkFill(5, 5, 3, kBorder);
    s.setMode(7);
    s.drawBox(10, 10, 300, 190, kBorder);
    checkFill(0, 0, 4, kBorder);
    checkFill(100, 100, 5, kBorder);
    EXPECT_EQ(s.getPixel(319, 199), 4);
    EXPECT_EQ(s.getPixel(11, 11), 5);
}

TEST_F(FloodFill, ColoursAreMaskedToTheMode) {
    s.setMode(12);
    s.drawBox(10, 10, 20, 20, kBorder);
    // 15 + 16 is the border colour, 2 + 16 paints colour 2.
    checkFill(12, 12, 18, kBorder + 16);
    EXPECT_EQ(s.getPixel(15, 15), 2);
    EXPECT_EQ(s.getPixel(30, 30), 0);
    s.setMode(7);
    s.drawBox(10, 10, 20, 20, kBorder);
    checkFill(12, 12, 3 + 32, kBorder);
    EXPECT_EQ(s.getPixel(15, 15), 3);
}

TEST_F(FloodFill, SeedIsRoundedAndOffTheScreenDoesNothing) {
    s.setMode(12);
    s.drawLine(0, 1, 639, 1, kBorder);
    struct Case {
        double x, y;
        bool fills;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {-0.5, -0.5, true},  // halves to even: (0, 0)
        {639.4, 0, true},    // the last column
        {639.5, 0, false},   // halves to even: 640, off the screen
        {-0.6, 0, false},    // -1
        {0, 479.5, false},   // 480
        {0, 1, false},       // on the border
        {1e12, 0, false},    // far beyond any int
        {-1e300, 0, false},
        {inf, 0, false},
        {0, std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed (" << c.x << ", " << c.y << ")");
        s.fillBox(0, 0, 639, 0, 0);
        const Rect changed = changedBy([&] { s.floodFill(c.x, c.y, 4, kBorder); });
        EXPECT_EQ(s.getPixel(320, 0), c.fills ? 4 : 0);
        EXPECT_EQ(s.getPixel(320, 2), 0);
        EXPECT_EQ(changed, c.fills ? (Rect{0, 0, 639, 0}) : Rect{});
    }
}

TEST_F(FloodFill, TheTextModeHasNoPixelsToFill) {
    s.setMode(0);
    EXPECT_EQ(changedBy([&] { s.floodFill(0, 0, 4, kBorder); }), Rect{});
}

}  // namespace
}  // namespace tessaro
