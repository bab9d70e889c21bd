/*
 * Draws circles, ellipses and arcs of them pixel by pixel. drawCircle turns radius and aspect into
 * two whole radii and the optional angles into positions on the curve; an aspect of exactly 1 then
 * goes to a walk mirrored eight ways, any other to one mirrored four ways. Both walks skip pixels
 * outside the arc and finish with the lines to the centre that negative angles ask for. The range
 * checks here throw before the first pixel is set.
 */
#include "device/circle.h"

#include <cmath>
#include <vector>

#include "device/device_error.h"
#include "device/screen_device.h"
#include "device/styled_line.h"

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halves go to the even neighbour in the default rounding mode, 2.5 to 2 and 3.5 to 4. The negated
// range test also turns away a NaN.
int roundHalfEven(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767)) throw DeviceError(6);
    return static_cast<int>(r);
}

// One end of an arc: its octant, counted anticlockwise from the right, and the shorter of its two
// offsets from the centre, which is y in the walk. An octant of -1 means no angle was given.
struct Octant {
    int octant = -1, coord = -1;
    bool line = false;
};

Octant octantOf(double f, int rx, int ry) {
    Octant o;
    o.line = f < 0;
    f = std::fabs(f);
    o.octant = 0;
    double comp = kPi / 4;
    // An angle on a boundary stays in the lower octant; one past the full turn throws. For 1.0 and
    // radii of 100, comp goes from 0.785 to 1.571, giving octant 1 and coord 54, which is 100 *
    // cos 1 rounded.
    while (f > comp) {
        comp += kPi / 4;
        if (++o.octant >= 8) throw DeviceError(kIllegalFunctionCall);
    }
    if (o.octant == 0 || o.octant == 3 || o.octant == 4 || o.octant == 7)
        o.coord = std::abs(static_cast<int>(std::nearbyint(ry * std::sin(f))));
    else o.coord = std::abs(static_cast<int>(std::nearbyint(rx * std::cos(f))));
    return o;
}

void octantPoint(int octant, int x0, int y0, int x, int y, int& px, int& py) {
    switch (octant) {
    case 7: px = x0 + x, py = y0 + y; break;
    case 0: px = x0 + x, py = y0 - y; break;
    case 4: px = x0 - x, py = y0 + y; break;
    case 3: px = x0 - x, py = y0 - y; break;
    case 6: px = x0 + y, py = y0 + x; break;
    case 1: px = x0 + y, py = y0 - x; break;
    case 5: px = x0 - y, py = y0 + x; break;
    default: px = x0 - y, py = y0 - x; break;
    }
}

// Whether y lies further along the arc than coord: y grows with the angle in even octants and
// shrinks in odd ones.
bool octantGt(int octant, int y, int coord) {
    return octant % 2 == 1 ? y < coord : y > coord;
}
bool octantGte(int octant, int y, int coord) {
    return octant % 2 == 1 ? y <= coord : y >= coord;
}

void quadrantPoint(int quadrant, int x0, int y0, int x, int y, int& px, int& py) {
    switch (quadrant) {
    case 3: px = x0 + x, py = y0 + y; break;
    case 0: px = x0 + x, py = y0 - y; break;
    case 2: px = x0 - x, py = y0 + y; break;
    default: px = x0 - x, py = y0 - y; break;
    }
}

bool quadrantGt(int quadrant, int x, int y, int x0, int y0) {
    if (quadrant % 2 == 0) return y != y0 ? y > y0 : x < x0;
    return y != y0 ? y < y0 : x > x0;
}
bool quadrantGte(int quadrant, int x, int y, int x0, int y0) {
    if (quadrant % 2 == 0) return y != y0 ? y > y0 : x <= x0;
    return y != y0 ? y < y0 : x >= x0;
}

// Marks the sectors the arc does not touch. Of 8, an arc from 1 to 3 hides 0 and 4 to 7; one from
// 6 to 1 wraps round and hides 2 to 5. With a start but no stop, last is -1 and the arc runs to
// the end of the turn. Equal sectors with the stop before the start hide nothing.
std::vector<bool> hidden(int count, int first, int last, bool firstBeforeLast) {
    std::vector<bool> hide(static_cast<std::size_t>(count), false);
    if (first == -1) return hide;
    if (first < last || (first == last && firstBeforeLast)) {
        for (int i = 0; i < first; ++i) hide[i] = true;
        for (int i = last + 1; i < count; ++i) hide[i] = true;
    } else {
        for (int i = last + 1; i < first; ++i) hide[i] = true;
    }
    return hide;
}

void roundCircle(ScreenDevice& s, int x0, int y0, int r, int colour, Octant a, Octant b) {
    const int oct0 = a.octant, oct1 = b.octant, coo0 = a.coord, coo1 = b.coord;
    const std::vector<bool> hide = hidden(8, oct0, oct1, oct0 == oct1 && octantGte(oct0, coo1, coo0));
    // The sign of error decides whether x steps in: a radius of 3 gives (3, 0), (3, 1) and (2, 2).
    int x = r, y = 0, error = 1 - r;
    int coo0x = 0, coo1x = 0;
    while (x >= y) {
        for (int octant = 0; octant < 8; ++octant) {
            if (hide[octant]) continue;
            if (oct0 != oct1 && octant == oct0 && octantGt(oct0, coo0, y)) continue;
            if (oct0 != oct1 && octant == oct1 && octantGt(oct1, y, coo1)) continue;
            // With both ends in one octant, either only the pixels between them stay or, if the
            // stop comes first, only the gap between them is left out.
            if (oct0 == oct1 && octant == oct0) {
                if (octantGte(oct0, coo1, coo0)) {
                    if (octantGt(oct0, y, coo1) || octantGt(oct0, coo0, y)) continue;
                } else if (octantGt(oct0, y, coo1) && octantGt(oct0, coo0, y)) {
                    continue;
                }
            }
            int px, py;
            octantPoint(octant, x0, y0, x, y, px, py);
            s.setPixelAt(px, py, colour);
        }
        if (y == coo0) coo0x = x;
        if (y == coo1) coo1x = x;
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x + 1);
        }
    }
    int px, py;
    if (a.line) {
        octantPoint(oct0, x0, y0, coo0x, coo0, px, py);
        drawStyledLine(s, x0, y0, px, py, colour);
    }
    if (b.line) {
        octantPoint(oct1, x0, y0, coo1x, coo1, px, py);
        drawStyledLine(s, x0, y0, px, py, colour);
    }
}

struct QuadrantEnd {
    int quadrant = -1, x = -1, y = -1;
    bool line = false;
};

void ellipse(ScreenDevice& s, int cx, int cy, int rx, int ry, int colour, QuadrantEnd a, QuadrantEnd b) {
    const int qua0 = a.quadrant, qua1 = b.quadrant;
    const std::vector<bool> hide = hidden(4, qua0, qua1, qua0 == qua1 && quadrantGte(qua0, b.x, b.y, a.x, a.y));
    // The leading 16LL makes the whole product 64-bit; with radii up to 32767 it would not fit in
    // an int.
    long long dx = 16LL * (1 - 2 * rx) * ry * ry;
    long long dy = 16LL * rx * rx;
    const long long ddy = 32LL * rx * rx, ddx = 32LL * ry * ry;
    long long err = dx + dy;
    int x = rx, y = 0;
    for (;;) {
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            if (hide[quadrant]) continue;
            if (qua0 != qua1 && quadrant == qua0 && quadrantGt(qua0, a.x, a.y, x, y)) continue;
            if (qua0 != qua1 && quadrant == qua1 && quadrantGt(qua1, x, y, b.x, b.y)) continue;
            if (qua0 == qua1 && quadrant == qua0) {
                if (quadrantGte(qua0, b.x, b.y, a.x, a.y)) {
                    if (quadrantGt(qua0, x, y, b.x, b.y) || quadrantGt(qua0, a.x, a.y, x, y)) continue;
                } else if (quadrantGt(qua0, x, y, b.x, b.y) && quadrantGt(qua0, a.x, a.y, x, y)) {
                    continue;
                }
            }
            int px, py;
            quadrantPoint(quadrant, cx, cy, x, y, px, py);
            s.setPixelAt(px, py, colour);
        }
        // Doubled once before either step, so one pass can move both y and x, a diagonal step.
        // Radii 2 and 1 give (2, 0), (1, 1) and (0, 1).
        const long long e2 = 2 * err;
        if (e2 <= dy) {
            ++y;
            dy += ddy;
            err += dy;
        }
        if (e2 >= dx || e2 > dy) {
            --x;
            dx += ddx;
            err += dx;
        }
        if (x < 0) break;
    }
    // A very narrow ellipse runs out of x before y reaches ry; with rx 0 that happens in the first
    // pass, and the centre column is drawn here.
    while (y < ry) {
        s.setPixelAt(cx, cy + y, colour);
        s.setPixelAt(cx, cy - y, colour);
        ++y;
    }
    int px, py;
    if (a.line) {
        quadrantPoint(qua0, cx, cy, a.x, a.y, px, py);
        drawStyledLine(s, cx, cy, px, py, colour);
    }
    if (b.line) {
        quadrantPoint(qua1, cx, cy, b.x, b.y, px, py);
        drawStyledLine(s, cx, cy, px, py, colour);
    }
}

}  // namespace

// A 640 x 480 screen gives exactly 1 (1920 / 1920), which picks the round walk; 320 x 200 gives
// 0.833.
double defaultCircleAspect(int width, int height) {
    // On a 4:3 picture a pixel is 4 / width wide and 3 / height high.
    return static_cast<double>(height * 4) / static_cast<double>(width * 3);
}

void drawCircle(ScreenDevice& screen, int cx, int cy, const CircleShape& shape, int colour) {
    if (shape.radius < 0) throw DeviceError(kIllegalFunctionCall);
    const double aspect = shape.aspect.value_or(defaultCircleAspect(screen.width(), screen.height()));
    int rx, ry;
    // The given radius is the larger of the two: 50 with an aspect of 0.8 gives rx 50 and ry 40,
    // with 2 it gives rx 25 and ry 50.
    if (aspect == 1) {
        rx = ry = roundHalfEven(shape.radius);
    } else if (aspect > 1) {
        ry = roundHalfEven(shape.radius);
        rx = roundHalfEven(shape.radius / aspect);
    } else {
        rx = roundHalfEven(shape.radius);
        ry = roundHalfEven(shape.radius * aspect);
    }
    // Needed for an ellipse too, which takes the range check, the line flag and the octant from
    // here but works out its own offsets.
    Octant a, b;
    if (shape.start) a = octantOf(*shape.start, rx, ry);
    if (shape.stop) b = octantOf(*shape.stop, rx, ry);
    if (aspect == 1) {
        roundCircle(screen, cx, cy, rx, colour, a, b);
        return;
    }
    QuadrantEnd qa, qb;
    if (shape.start) {
        qa = {a.octant / 2,
              std::abs(static_cast<int>(std::nearbyint(rx * std::cos(*shape.start)))),
              std::abs(static_cast<int>(std::nearbyint(ry * std::sin(*shape.start)))),
              a.line};
    }
    if (shape.stop) {
        qb = {b.octant / 2,
              std::abs(static_cast<int>(std::nearbyint(rx * std::cos(*shape.stop)))),
              std::abs(static_cast<int>(std::nearbyint(ry * std::sin(*shape.stop)))),
              b.line};
    }
    ellipse(screen, cx, cy, rx, ry, colour, qa, qb);
}

}  // namespace tessaro
