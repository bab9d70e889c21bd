#include "ui/stroke_font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "device/ascii.h"
#include "device/nearest.h"
#include "device/screen_device.h"

namespace tessaro {

namespace {

// A point of the glyph table in units of the size s, from the cell's top-left
// corner; half units become real coordinates that the device rounds.
struct Point {
    double a, b;
};

enum class StrokeKind { None, Line, Path, Box, FilledBox, Crossbar, QuestionDot, Wipe };

struct Stroke {
    StrokeKind kind = StrokeKind::None;
    std::array<Point, 6> points{};
    std::size_t count = 0;
};

constexpr Stroke strokeOf(StrokeKind kind, std::initializer_list<Point> points) {
    Stroke s;
    s.kind = kind;
    for (const Point& p : points) s.points[s.count++] = p;
    return s;
}
constexpr Stroke line(Point p, Point q) {
    return strokeOf(StrokeKind::Line, {p, q});
}
constexpr Stroke path(std::initializer_list<Point> points) {
    return strokeOf(StrokeKind::Path, points);
}
constexpr Stroke box(Point p, Point q) {
    return strokeOf(StrokeKind::Box, {p, q});
}
constexpr Stroke filledBox(Point p, Point q) {
    return strokeOf(StrokeKind::FilledBox, {p, q});
}
// The bar of A, pixel by pixel at 1.5 units high, centred under the apex.
constexpr Stroke crossbar() {
    return strokeOf(StrokeKind::Crossbar, {});
}
// The dot of "?", two pixels (not units) below the cell.
constexpr Stroke questionDot() {
    return strokeOf(StrokeKind::QuestionDot, {});
}
// The space fills its cell with the colour under its top-left corner.
constexpr Stroke wipe() {
    return strokeOf(StrokeKind::Wipe, {});
}

struct Glyph {
    std::string_view chars;  // the characters drawn by these strokes
    std::array<Stroke, 4> strokes;
};

constexpr std::array<Glyph, 45> kGlyphs{{
    {" ", {wipe()}},
    {"A", {line({1, 0}, {0, 2}), crossbar(), line({1, 0}, {2, 2})}},
    {"B8", {box({0, 0}, {2, 2}), line({0, 1}, {2, 1})}},
    {"C", {line({0, 0}, {0, 2}), line({0, 0}, {2, 0}), line({0, 2}, {2, 2})}},
    {"D", {box({0, 0}, {2, 2})}},
    {"E", {line({0, 0}, {0, 2}), line({0, 0}, {2, 0}), line({0, 1}, {2, 1}), line({0, 2}, {2, 2})}},
    {"F", {line({0, 0}, {0, 2}), line({0, 0}, {2, 0}), line({0, 1}, {2, 1})}},
    {"G", {path({{2, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 1}})}},
    {"H", {line({0, 0}, {0, 2}), line({2, 0}, {2, 2}), line({0, 1}, {2, 1})}},
    {"I", {line({1, 0}, {1, 2})}},
    {"J", {path({{2, 0}, {2, 2}, {0, 2}, {0, 1}})}},
    {"K", {line({0, 0}, {0, 2}), path({{2, 0}, {0, 1}, {2, 2}})}},
    {"L", {path({{0, 0}, {0, 2}, {2, 2}})}},
    {"M", {path({{0, 2}, {0, 0}, {1, 1}, {2, 0}, {2, 2}})}},
    {"N", {path({{0, 2}, {0, 0}, {2, 2}, {2, 0}})}},
    {"O", {box({0, 0}, {1, 2})}},
    {"P", {box({0, 0}, {2, 1}), line({0, 1}, {0, 2})}},
    {"Q", {box({0, 0}, {2, 2}), line({2, 2}, {1, 1})}},
    {"R", {box({0, 0}, {2, 1}), line({0, 1}, {0, 2}), line({0, 1}, {2, 2})}},
    {"S5", {path({{2, 0}, {0, 0}, {0, 1}, {2, 1}, {2, 2}, {0, 2}})}},
    {"T", {line({0, 0}, {2, 0}), line({1, 0}, {1, 2})}},
    {"U", {path({{0, 0}, {0, 2}, {2, 2}, {2, 0}})}},
    {"V", {path({{0, 0}, {1, 2}, {2, 0}})}},
    {"W", {path({{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}})}},
    {"X", {line({0, 0}, {2, 2}), line({0, 2}, {2, 0})}},
    {"Y", {path({{0, 0}, {1, 1}, {2, 0}}), line({1, 1}, {1, 2})}},
    {"Z", {path({{0, 0}, {2, 0}, {0, 2}, {2, 2}})}},
    {"0", {box({0, 0}, {2, 2}), line({0, 0}, {2, 2})}},
    {"1", {line({1, 0}, {1, 2}), line({1, 0}, {0, 1}), line({0, 2}, {2, 2})}},
    {"2", {path({{0, 0}, {2, 0}, {2, 1}, {0, 2}, {2, 2}})}},
    {"3", {line({2, 0}, {2, 2}), line({0, 0}, {2, 0}), line({0, 1}, {2, 1}), line({0, 2}, {2, 2})}},
    {"4", {path({{0, 0}, {0, 1}, {2, 1}}), line({2, 0}, {2, 2})}},
    {"6", {path({{2, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 1}, {0, 1}})}},
    {"7", {path({{0, 0}, {2, 0}, {0, 2}})}},
    {"9", {box({0, 0}, {2, 1}), path({{2, 1}, {2, 2}, {0, 2}})}},
    {".", {filledBox({0.5, 1.5}, {1.5, 2})}},
    {":", {filledBox({0.5, 1.5}, {1.5, 2}), filledBox({0.5, 0}, {1.5, 0.5})}},
    {"[(", {line({0, -0.5}, {0, 2}), line({0, -0.5}, {1, -0.5}), line({0, 2}, {1, 2})}},
    {"])", {line({2, -0.5}, {2, 2}), line({1, -0.5}, {2, -0.5}), line({1, 2}, {2, 2})}},
    {"?", {path({{1, 0}, {2, 0}, {2, 1}, {1, 2}}), questionDot()}},
    {"-", {line({0.5, 1}, {1.5, 1})}},
    {"/", {line({2, 0}, {0, 2})}},
    {"\\", {line({0, 0}, {2, 2})}},
    {">", {path({{0, 0}, {2, 1}, {0, 2}})}},
    {"'", {line({1, 0}, {1, 0.5})}},
}};

// The glyph of each character, looked up once: labels are drawn at every
// redraw, a search through the glyphs per character costs more than the
// strokes themselves.
const Glyph* glyphFor(char ch) {
    static const std::array<const Glyph*, 256> byCharacter = [] {
        std::array<const Glyph*, 256> table{};
        for (const Glyph& g : kGlyphs) {
            for (const char c : g.chars) {
                const auto at = static_cast<unsigned char>(c);
                if (!table[at]) table[at] = &g;
            }
        }
        return table;
    }();
    return byCharacter[static_cast<unsigned char>(ch)];
}

// The pixel the device rounds origin + units * size to: a table point lies
// on a half unit, so twice the coordinate is whole and a half rounds to the
// even neighbour, as the device rounds real coordinates.
int pixelAt(int origin, double units, int size) {
    const long long twice = 2LL * origin + static_cast<long long>(2 * units) * size;
    long long pixel = twice / 2;
    if (twice % 2 != 0) {
        pixel = (twice - 1) / 2;  // the whole number below the half
        if (pixel % 2 != 0) ++pixel;
    }
    constexpr long long kFar = 1LL << 30;
    return static_cast<int>(std::clamp(pixel, -kFar, kFar));
}

void drawStroke(ScreenDevice& screen, const Stroke& stroke, int x, int y, int size, int colour) {
    const auto px = [&](const Point& p) { return pixelAt(x, p.a, size); };
    const auto py = [&](const Point& p) { return pixelAt(y, p.b, size); };
    const Point* p = stroke.points.data();
    switch (stroke.kind) {
    case StrokeKind::None: break;
    case StrokeKind::Line: screen.drawPixelLine(px(p[0]), py(p[0]), px(p[1]), py(p[1]), colour); break;
    case StrokeKind::Path:
        for (std::size_t i = 1; i < stroke.count; ++i)
            screen.drawPixelLine(px(p[i - 1]), py(p[i - 1]), px(p[i]), py(p[i]), colour);
        break;
    case StrokeKind::Box: screen.drawPixelBox(px(p[0]), py(p[0]), px(p[1]), py(p[1]), colour); break;
    case StrokeKind::FilledBox: screen.fillPixelBox(px(p[0]), py(p[0]), px(p[1]), py(p[1]), colour); break;
    case StrokeKind::Crossbar: {
        const int barY = nearest(y + 2 * size - size / 2.0);
        for (int m = nearest(-size / 2.0); m <= nearest(size / 2.0); ++m) screen.setPixelAt(x + size + m, barY, colour);
        break;
    }
    case StrokeKind::QuestionDot: screen.setPixelAt(x + size, y + 2 * size + 2, colour); break;
    case StrokeKind::Wipe: screen.fillPixelBox(x, y, x + 2 * size, y + 2 * size, screen.getPixel(x, y)); break;
    }
}

}  // namespace

void drawGlyph(ScreenDevice& screen, int x, int y, char ch, int size, int colour) {
    const Glyph* glyph = glyphFor(asciiUpper(ch));
    if (!glyph) return;
    for (const Stroke& stroke : glyph->strokes) drawStroke(screen, stroke, x, y, size, colour);
}

void drawText(ScreenDevice& screen, int x, int y, std::string_view text, const TextStyle& style) {
    const int advance = 2 * style.size + 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cellX = x + static_cast<int>(i) * advance;
        if (style.shadow) drawGlyph(screen, cellX + 2, y + 2, text[i], style.size, 0);
        drawGlyph(screen, cellX, y, text[i], style.size, style.colour);
    }
}

int centredTextStart(int left, int right, std::string_view text, int size) {
    const int centre = nearest(left + (right - left) / 2.0);
    const int width = 2 * (size + 1) * static_cast<int>(text.size());
    return nearest(centre - width / 2.0);
}

Rect textBounds(int x, int y, std::string_view text, int size) {
    if (text.empty()) return Rect{};
    // The brackets reach half a unit above the cell, rounded either way, and
    // the shadow of the dot of "?" lies lowest and furthest right.
    const int advance = 2 * size + 2;
    return Rect{x, y - (size + 1) / 2, x + static_cast<int>(text.size()) * advance, y + 2 * size + 4};
}

void drawCentredText(ScreenDevice& screen, int left, int right, int y, std::string_view text, const TextStyle& style) {
    drawText(screen, centredTextStart(left, right, text, style.size), y, text, style);
}

}  // namespace tessaro
