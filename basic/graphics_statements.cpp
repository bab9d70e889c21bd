/*
 * Carries out the screen statements of a BASIC program. graphics gets a statement whose arguments
 * are indexes of expressions, evaluates them in a fixed order, and hands pixels and colours to the
 * screen device; SCREEN goes on to screenStatement, and GET and PUT go to getPut once a graphics
 * mode is certain. They share the last point, from which a relative start is counted and which
 * clearing the screen or changing the mode puts back in the middle. A bad argument is thrown as
 * BasicError, and much of the ordering here decides which error a program sees first.
 */
#include <algorithm>
#include <cmath>

#include "basic/basic_error.h"
#include "basic/interpreter.h"
#include "basic/number_rules.h"
#include "basic/paint_fill.h"
#include "device/circle.h"
#include "device/device_error.h"
#include "device/styled_line.h"

namespace tessaro {

namespace {

// A coordinate as BASIC takes it: made single (by singleNumber), rounded
// halves to even.
int pixelOf(double v) {
    // 2.5 becomes 2 and 3.5 becomes 4, under the default rounding mode.
    const double r = std::nearbyint(v);
    // Tested after rounding, so -32768.5 passes as -32768 while 32767.5 becomes 32768 and fails.
    // The negated form also turns away a NaN, which fails both comparisons.
    if (!(r >= -32768 && r <= 32767)) throw BasicError{kOverflow};
    return static_cast<int>(r);
}

}  // namespace

void Interpreter::graphics(const Stmt& s) {
    // An argument may be missing in two ways: the list ends before it, or its place holds a
    // negative index.
    const auto given = [&](std::size_t i) { return i < s.args.size() && s.args[i] >= 0; };
    const auto colourOf = [&](int c) {
        if (c < 0 || c > 255) throw BasicError{kIllegalFunction};
        // A colour past the palette is its last, as BASIC takes it.
        return std::min(c, screen_.facts().colours - 1);
    };
    // The fallback is used as it stands; a colour that is given goes through the range check and
    // the cut to the palette, so with 16 colours 200 becomes 15.
    const auto colourArg = [&](std::size_t i, int fallback) {
        return given(i) ? colourOf(integer(s.args[i])) : fallback;
    };
    // A point is read as two singles; BASIC rounds it to pixels (where a
    // coordinate past an integer is an Overflow) only after it has read
    // the statement's other arguments.
    struct Corner {
        double x, y;
        bool step;
    };
    // Reads two neighbouring arguments, x then y, without asking given, so the caller must know
    // that both are there.
    const auto corner = [&](std::size_t i, bool step) {
        const double x = singleNumber(s.args[i]);
        return Corner{x, singleNumber(s.args[i + 1]), step};
    };
    // Rounds first and adds the last point after, so the offset is whole pixels. The sum has a
    // tighter range than a plain coordinate: -32768 is accepted alone but not as the result of a
    // step. The last point itself is left for the caller to move.
    const auto pixels = [&](const Corner& p, int& x, int& y) {
        x = pixelOf(p.x);
        y = pixelOf(p.y);
        if (p.step) {
            x += static_cast<int>(lastPointX_);
            y += static_cast<int>(lastPointY_);
            if (std::abs(x) > 32767 || std::abs(y) > 32767) throw BasicError{kOverflow};
        }
    };
    // SCREEN, CLS, COLOR and LOCATE are dealt with before the test for a graphics mode further
    // down, because they must work in text mode too.
    if (s.kind == StmtKind::Screen) return screenStatement(s);
    if (s.kind == StmtKind::Cls) {
        // 0, 1 and 2 all clear the whole screen; any other number is an error, raised before
        // anything is cleared.
        const int how = given(0) ? integer(s.args[0]) : 0;
        if (how < 0 || how > 2) throw BasicError{kIllegalFunction};
        screen_.clearScreen();
        lastPointX_ = screen_.width() / 2;
        lastPointY_ = screen_.height() / 2;
        return;
    }
    if (s.kind == StmtKind::Color) {
        const bool graphicsMode = screen_.facts().graphics();
        const int most = screen_.facts().colours - 1;
        if (given(0)) {
            const int fg = integer(s.args[0]);
            // Text mode takes 0 to 31 whatever the palette's size; a graphics mode stops at its
            // last colour and, unlike the drawing statements, does not cut a larger number down to
            // it.
            if (fg < 0 || fg > (graphicsMode ? most : 31)) throw BasicError{kIllegalFunction};
            screen_.setTextColor(fg);
        }
        const int background = given(1) ? integer(s.args[1]) : 0;
        if (background < 0 || background > 255) throw BasicError{kIllegalFunction};
        return;
    }
    if (s.kind == StmtKind::Locate) {
        // Starting from the cursor's present place lets an omitted row or column keep its value.
        // Arguments after the second are evaluated for the errors they may raise.
        int row = screen_.textCursorRow(), col = screen_.textCursorColumn();
        if (given(0)) row = integer(s.args[0]);
        if (given(1)) col = integer(s.args[1]);
        for (std::size_t i = 2; i < s.args.size(); ++i)
            if (given(i)) integer(s.args[i]);
        if (row < 1 || row > screen_.textRows() || col < 1 || col > screen_.textColumns())
            throw BasicError{kIllegalFunction};
        screen_.setTextCursor(row, col);
        return;
    }
    if (!screen_.facts().graphics()) throw BasicError{kIllegalFunction};
    const int foreground = screen_.textColor();
    switch (s.kind) {
    case StmtKind::Pset: {
        const Corner p = corner(0, s.flag & 1);
        // A nonzero aux makes 0 the default colour instead of the foreground. The colour is
        // evaluated before the point is rounded, so its error comes ahead of the point's Overflow.
        const int c = colourArg(2, s.aux ? 0 : foreground);
        int x, y;
        pixels(p, x, y);
        // Moved before the pixel is set and without a look at the screen's edges, so a point off
        // the screen still becomes the last point.
        lastPointX_ = x;
        lastPointY_ = y;
        screen_.setPixelAt(x, y, c);
        return;
    }
    case StmtKind::Line: {
        int x0 = static_cast<int>(lastPointX_), y0 = static_cast<int>(lastPointY_), x1, y1;
        // Flag 4 says that a start was written; without it the line begins at the last point,
        // already in x0 and y0.
        const Corner from = s.flag & 4 ? corner(0, s.flag & 1) : Corner{lastPointX_, lastPointY_, false};
        const Corner to = corner(2, s.flag & 2);
        const int c = colourArg(4, foreground);
        // The cast keeps the low 16 bits, so a negative integer gives a pattern with its top bit
        // set: -1 is 0xFFFF, the same as no style, and -21846 is 0xAAAA.
        const uint16_t style = given(5) ? static_cast<uint16_t>(integer(s.args[5])) : 0xFFFF;
        if (s.flag & 4) pixels(from, x0, y0);
        pixels(to, x1, y1);
        // aux picks a line, an outlined box or a filled one, and the filled box takes no style.
        // Its corners are clamped to one pixel outside the screen, not to the edge, so a box
        // wholly outside does not collapse onto a visible column: at width 320, 400 to 500 becomes
        // 320 to 320.
        if (s.aux == 0) drawStyledLine(screen_, x0, y0, x1, y1, c, style);
        else if (s.aux == 1) drawStyledBox(screen_, x0, y0, x1, y1, c, style);
        else
            screen_.fillPixelBox(std::clamp(x0, -1, screen_.width()),
                                 std::clamp(y0, -1, screen_.height()),
                                 std::clamp(x1, -1, screen_.width()),
                                 std::clamp(y1, -1, screen_.height()),
                                 c);
        lastPointX_ = x1;
        lastPointY_ = y1;
        return;
    }
    case StmtKind::Circle: {
        const Corner p = corner(0, s.flag & 1);
        CircleShape shape;
        shape.radius = static_cast<float>(singleNumber(s.args[2]));
        // Raised before the colour, angles and aspect are evaluated, so a negative radius hides
        // any error in those.
        if (shape.radius < 0) throw BasicError{kIllegalFunction};
        const int colour = given(3) ? integer(s.args[3]) : 0;
        if (given(4)) shape.start = static_cast<float>(singleNumber(s.args[4]));
        if (given(5)) shape.stop = static_cast<float>(singleNumber(s.args[5]));
        if (given(6)) shape.aspect = static_cast<float>(singleNumber(s.args[6]));
        int x, y;
        pixels(p, x, y);
        // The colour's range is checked after the centre's.
        const int c = given(3) ? colourOf(colour) : foreground;
        // A device error is turned into a BASIC one here, and the last point moves after the call,
        // so a circle that fails leaves it where it was.
        try {
            drawCircle(screen_, x, y, shape, c);
        } catch (const DeviceError& e) {
            throw BasicError{e.number() == 6 ? kOverflow : kIllegalFunction};
        }
        lastPointX_ = x;
        lastPointY_ = y;
        return;
    }
    case StmtKind::Paint: {
        const Corner p = corner(0, s.flag & 1);
        int paint = foreground;
        if (given(2)) {
            // Read once: a tile pattern (a string) is not carried out.
            const Value v = eval(s.args[2]);
            if (v.isString()) throw BasicError{kIllegalFunction};
            paint = colourOf(roundToInteger(v));
        }
        // Without a border argument the fill is bounded by its own colour.
        const int border = colourArg(3, paint);
        int x, y;
        pixels(p, x, y);
        // Unlike PSET, a start off the screen does not become the last point.
        if (x >= 0 && y >= 0 && x < screen_.width() && y < screen_.height()) {
            lastPointX_ = x;
            lastPointY_ = y;
        }
        paintSolid(screen_, x, y, paint, border);
        return;
    }
    case StmtKind::Get:
    case StmtKind::Put: getPut(s); return;
    default: return;
    }
}

void Interpreter::screenStatement(const Stmt& s) {
    // With no mode given nothing changes on the screen; the other arguments are still evaluated,
    // so that their errors appear.
    if (s.args.empty() || s.args[0] < 0) {
        for (int a : s.args)
            if (a >= 0) integer(a);
        return;
    }
    const int mode = integer(s.args[0]);
    for (std::size_t i = 1; i < s.args.size(); ++i)
        if (s.args[i] >= 0) integer(s.args[i]);
    // Asking for the present mode does nothing at all: no clearing, and the last point stays.
    if (mode == screen_.mode()) return;
    if (mode != 0 && mode != 7 && mode != 8 && mode != 9 && mode != 12 && mode != 13)
        throw BasicError{kIllegalFunction};
    screen_.setMode(mode);
    // Must follow setMode, since width and height are then those of the new mode.
    lastPointX_ = screen_.width() / 2;
    lastPointY_ = screen_.height() / 2;
}

// GET and PUT keep the picture in an integer array, from the element named
// (or the first) to the end of the array.
void Interpreter::getPut(const Stmt& s) {
    Expr where{Op::Element, s.a, 0, 0};
    if (p_.arrays[s.a].type == BasicType::String) throw BasicError{kTypeMismatch};
    if (p_.arrays[s.a].type != BasicType::Integer) throw BasicError{kIllegalFunction};
    Array* array = nullptr;
    std::size_t first = 0;
    // GET has four coordinates ahead of the subscripts and PUT has two; whatever is left names the
    // element.
    std::vector<int> subscripts(s.args.begin() + (s.kind == StmtKind::Get ? 4 : 2), s.args.end());
    Array& a = arrays_[s.a];
    // GET and PUT need an array that exists: neither makes one.
    if (!a.dimensioned) throw BasicError{kIllegalFunction};
    if (subscripts.empty()) {
        array = &a;
    } else {
        // elementIndex finds subscripts by their position in p_.args, so they are added at its end
        // for the call and cut off again afterwards.
        const int at = static_cast<int>(p_.args.size());
        p_.args.insert(p_.args.end(), subscripts.begin(), subscripts.end());
        where.first = at;
        where.count = static_cast<int>(subscripts.size());
        first = elementIndex(where, array);
        p_.args.resize(static_cast<std::size_t>(at));
    }
    GraphicsArray picture;
    // From the named element on: an array of 100 elements with first at 10 leaves 90.
    picture.elements.resize(array->numbers.size() - first);
    if (s.kind == StmtKind::Get) {
        int x0, y0, x1, y1;
        double corners[4];
        // All four are evaluated before any is rounded, so an error in the last expression comes
        // before an Overflow in the first.
        for (int i = 0; i < 4; ++i) corners[i] = singleNumber(s.args[i]);
        x0 = pixelOf(corners[0]);
        y0 = pixelOf(corners[1]);
        if (s.flag & 1) x0 += static_cast<int>(lastPointX_), y0 += static_cast<int>(lastPointY_);
        x1 = pixelOf(corners[2]);
        y1 = pixelOf(corners[3]);
        // The second corner is relative to the first, after that one's own step: 10 and STEP 5
        // give 15.
        if (s.flag & 2) x1 += x0, y1 += y0;
        screen_.captureRect(x0, y0, x1, y1, picture);
        // Written back after the capture has returned, so an error thrown there leaves the array
        // and the last point as they were.
        for (std::size_t i = 0; i < picture.elements.size(); ++i) array->numbers[first + i] = picture.elements[i];
        lastPointX_ = x1;
        lastPointY_ = y1;
        return;
    }
    for (std::size_t i = 0; i < picture.elements.size(); ++i)
        picture.elements[i] = static_cast<int16_t>(array->numbers[first + i]);
    const double sx = singleNumber(s.args[0]), sy = singleNumber(s.args[1]);
    int x = pixelOf(sx), y = pixelOf(sy);
    if (s.flag & 1) x += static_cast<int>(lastPointX_), y += static_cast<int>(lastPointY_);
    // Moved before the picture is looked at, so it holds even for an empty one.
    lastPointX_ = x;
    lastPointY_ = y;
    // An array no GET has filled holds a picture of no pixels: BASIC puts
    // nothing, once the place and the pixel left of it are on the screen
    // (it takes such a picture as 0 pixels wide and 1 high).
    const auto recorded = [&](std::size_t i) {
        return i < picture.elements.size() ? static_cast<uint16_t>(picture.elements[i]) : 0;
    };
    const int bits = screen_.bitsPerPixel();
    // The first element is the width in bits and the second the height in rows: at 8 bits per
    // pixel, 80 means 10 pixels. Elements the array lacks count as 0.
    const long width = recorded(0) / bits, height = recorded(1);
    if (width == 0 || height == 0) {
        const auto onScreen = [&](long px, long py) {
            return px >= 0 && py >= 0 && px < screen_.width() && py < screen_.height();
        };
        // An empty picture at x 0 therefore fails, as -1 is off the screen, while at x 1 it passes
        // and draws nothing.
        if (!onScreen(x, y) || !onScreen(x - 1, y)) throw BasicError{kIllegalFunction};
        return;
    }
    PutManner manner = PutManner::Xor;
    switch (static_cast<PutAction>(s.aux)) {
    case PutAction::Pset: manner = PutManner::Pset; break;
    case PutAction::And: manner = PutManner::And; break;
    case PutAction::Or: manner = PutManner::Or; break;
    case PutAction::Xor: manner = PutManner::Xor; break;
    case PutAction::Preset:
        // The complement of every colour number: every bit of the picture.
        manner = PutManner::Pset;
        // Starts at 2 to spare the width and height. The picture is a copy, so the program's array
        // keeps its bits.
        for (std::size_t i = 2; i < picture.elements.size(); ++i)
            picture.elements[i] = static_cast<int16_t>(~picture.elements[i]);
        break;
    }
    screen_.putImage(x, y, picture, manner);
}

}  // namespace tessaro
