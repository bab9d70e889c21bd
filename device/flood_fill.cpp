#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "device/screen_device.h"

namespace tessaro {

namespace {

// Searches along a row of pixels eight at a time. A word holds eight pixels
// in memory order; a byte of the mask has its high bit set where the pixel is
// (or, for NotOf, is not) the colour. The test is exact for every byte, with
// no carries from one byte into the next, so the mask may be read from either
// end.
constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
constexpr uint64_t kHigh = 0x8080808080808080u;

enum class Match { Of, NotOf };

template <Match M>
[[gnu::always_inline]] inline uint64_t matches(const uint8_t* at, uint64_t pattern) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const uint64_t x = word ^ pattern;  // zero bytes where the colour is
    const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    return M == Match::Of ? zero : zero ^ kHigh;
}

// Byte of a non-zero mask nearest the start of the word, and nearest its end.
int firstByte(uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
    else return std::countl_zero(mask) / 8;
}
int lastByte(uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(mask) / 8;
    else return 7 - std::countr_zero(mask) / 8;
}

bool isMatch(Match m, uint8_t pixel, uint8_t colour) {
    return (pixel == colour) == (m == Match::Of);
}

// The first x in [from, to] whose pixel matches, or to + 1.
template <Match M>
[[gnu::always_inline]] inline int findForward(const uint8_t* row, int from, int to, uint8_t colour) {
    // Most runs of a picture drawn by hand are short: a few pixels one at a
    // time before the words.
    int x = from;
    for (const int end = std::min(to, from + 7); x <= end; ++x)
        if (isMatch(M, row[x], colour)) return x;
    const uint64_t pattern = kOnes * colour;
    for (; x + 7 <= to; x += 8) {
        if (const uint64_t m = matches<M>(row + x, pattern)) return x + firstByte(m);
    }
    while (x <= to && !isMatch(M, row[x], colour)) ++x;
    return x;
}

// The last x in [from, to] whose pixel matches, or from - 1.
template <Match M>
[[gnu::always_inline]] inline int findBackward(const uint8_t* row, int from, int to, uint8_t colour) {
    int x = to;
    for (const int end = std::max(from, to - 7); x >= end; --x)
        if (isMatch(M, row[x], colour)) return x;
    const uint64_t pattern = kOnes * colour;
    for (; x - 7 >= from; x -= 8) {
        if (const uint64_t m = matches<M>(row + x - 7, pattern)) return x - 7 + lastByte(m);
    }
    while (x >= from && !isMatch(M, row[x], colour)) --x;
    return x;
}

// Whether the region of the seed's run [left, right] in row sy is a
// rectangle: the rows above and below it, as far as they go, have no border
// pixel within [left, right] and a border pixel (or the screen's edge) just
// outside it at each end, and the first row past each end that does not is
// wholly border over [left, right] (or off the screen). Then no step up,
// down, left or right leaves the rectangle, so it is the whole region; its
// top and bottom rows are given.
bool rectangularRegion(const Framebuffer& fb, int sy, int left, int right, uint8_t border, int& top, int& bottom) {
    const int w = fb.width(), h = fb.height();
    const auto isRectangleRow = [&](int y) {
        const uint8_t* row = fb.row(y);
        return (left == 0 || row[left - 1] == border) && (right == w - 1 || row[right + 1] == border) &&
               findForward<Match::Of>(row, left, right, border) > right;
    };
    const auto closes = [&](int y) {
        return y < 0 || y >= h || findForward<Match::NotOf>(fb.row(y), left, right, border) > right;
    };
    top = sy;
    while (top > 0 && isRectangleRow(top - 1)) --top;
    if (!closes(top - 1)) return false;
    bottom = sy;
    while (bottom < h - 1 && isRectangleRow(bottom + 1)) ++bottom;
    return closes(bottom + 1);
}

}  // namespace

// Fills outward from the seed until the border colour, run by run, in two
// passes. The first paints each run it reaches in the border colour, so the
// pixels already reached are walls: the search needs no map of where it has
// been, and still ends when the paint colour equals the colour inside the
// region. The second paints the runs the first recorded in the paint colour.
// The work lists are the device's, so a fill allocates only when its region
// needs more of them than any fill before it.
void ScreenDevice::floodFill(double x, double y, int paint, int border) {
    const int w = screen_.width(), h = screen_.height();
    // Rounded and compared as reals: a seed far off the screen has no int.
    const double rx = std::nearbyint(x), ry = std::nearbyint(y);
    if (!(rx >= 0 && rx < w && ry >= 0 && ry < h)) return;
    const int sx = static_cast<int>(rx), sy = static_cast<int>(ry);
    const uint8_t p = mask(paint), b = mask(border);
    if (screen_.at(sx, sy) == b) return;

    // The regions the editor fills are mostly rectangles inside a frame: such
    // a region is painted row by row, with the changes each row's span would
    // record, and no work lists.
    {
        const uint8_t* row = screen_.row(sy);
        const int left = findBackward<Match::Of>(row, 0, sx - 1, b) + 1;
        const int right = findForward<Match::Of>(row, sx + 1, w - 1, b) - 1;
        int top, bottom;
        if (rectangularRegion(screen_, sy, left, right, b, top, bottom)) {
            for (int line = top; line <= bottom; ++line) {
                uint8_t* r = screen_.row(line);
                const int first = findForward<Match::NotOf>(r, left, right, p);
                if (first > right) continue;
                screen_.touch(first, line, findBackward<Match::NotOf>(r, first, right, p), line);
                std::memset(r + left, p, static_cast<size_t>(right - left + 1));
            }
            return;
        }
    }

    fillSeeds_.clear();
    fillSpans_.clear();
    auto paintSpans = [&] {
        if (p == b) return;
        for (const FillSpan& span : fillSpans_)
            std::memset(screen_.row(span.y) + span.left, p, static_cast<size_t>(span.right - span.left + 1));
    };
    try {
        fillSeeds_.push_back({sx, sy});
        while (!fillSeeds_.empty()) {
            const FillSeed seed = fillSeeds_.back();
            fillSeeds_.pop_back();
            uint8_t* row = screen_.row(seed.y);
            if (row[seed.x] == b) continue;  // reached since it was found
            const int left = findBackward<Match::Of>(row, 0, seed.x - 1, b) + 1;
            const int right = findForward<Match::Of>(row, seed.x + 1, w - 1, b) - 1;
            fillSpans_.push_back({seed.y, left, right});

            // What changes is what is not already in the paint colour.
            const int first = findForward<Match::NotOf>(row, left, right, p);
            if (first <= right) screen_.touch(first, seed.y, findBackward<Match::NotOf>(row, first, right, p), seed.y);
            std::memset(row + left, b, static_cast<size_t>(right - left + 1));

            // One seed for each run of the rows above and below that this
            // run meets.
            for (const int ny : {seed.y - 1, seed.y + 1}) {
                if (ny < 0 || ny >= h) continue;
                const uint8_t* next = screen_.row(ny);
                for (int i = findForward<Match::NotOf>(next, left, right, b); i <= right;
                     i = findForward<Match::NotOf>(next, i, right, b)) {
                    fillSeeds_.push_back({i, ny});
                    i = findForward<Match::Of>(next, i + 1, right, b);
                }
            }
        }
    } catch (...) {
        // Out of memory part way: what was reached is at least in the paint
        // colour rather than left looking like the border.
        paintSpans();
        throw;
    }
    paintSpans();
}

}  // namespace tessaro
