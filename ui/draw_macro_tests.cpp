/*
 * Checks drawMacro against the pixels of a headless screen. The tests run texts through a
 * MacroScreen, which keeps one pen between calls, and then look at where the pen ended, how many
 * pixels are lit, or whether the picture matches plain drawLine calls on a second screen. They go
 * from single commands through named values, painting and clipping to texts that must be refused
 * as a whole.
 */
#include "ui/draw_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

struct Line {
    int x0, y0, x1, y1, colour;
};

// A mode 12 screen, all black, with the pen at (100, 100) in colour 15.
struct MacroScreen {
    MacroScreen() : frontend(KeyScript{}), screen(frontend) {
        screen.setMode(12);
        pen.x = pen.y = 100;
        pen.colour = 15;
    }
    void draw(std::string_view text, std::initializer_list<MacroVariable> variables = {}) {
        drawMacro(screen, pen, text, variables);
    }
    // Counts pixels whose colour is not 0, so overlapping lines count once and a line in colour 0
    // adds nothing.
    int lit() const {
        int n = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) n += screen.getPixel(x, y) != 0;
        return n;
    }
    // The screen is built from the frontend, so the frontend has to stay declared before it:
    // members are constructed in declaration order, whatever the initialiser list says.
    HeadlessFrontend frontend;
    ScreenDevice screen;
    MacroPen pen;
};

// The same lines drawn by the device itself.
::testing::AssertionResult showsLines(const ScreenDevice& actual, const std::vector<Line>& lines) {
    // The expected picture gets its own screen in the same mode, and its lines bypass the macro
    // reader and its clipping. Every pixel is compared, so a stray one far from the lines fails
    // too; the first difference in row order is reported.
    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice expected(frontend);
    expected.setMode(actual.mode());
    for (const Line& l : lines) expected.drawLine(l.x0, l.y0, l.x1, l.y1, l.colour);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.getPixel(x, y) != expected.getPixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.getPixel(x, y)
                                                     << " instead of " << expected.getPixel(x, y);
    return ::testing::AssertionSuccess();
}

struct CommandCase {
    std::string text;
    // Doubles, because the pen can stop between pixels: s2r3 ends at 100 + 3 * 2 / 4 = 101.5.
    double endX, endY;
    std::vector<Line> lines;
};

TEST(DrawMacro, EachCommandMovesThePenAndDrawsItsLine) {
    // A step is scale / 4 pixels, so s100u1 rises 25 to y = 75, and s8m+2,1 moves by (4, 2). An
    // unsigned m ignores the scale: s8m50,60 lands on (50, 60). Only the sign before x decides:
    // m-10,5 is relative in both directions, while "m 30 , -5" is absolute. C0 r3 lists no line
    // because colour 0 cannot be told from the black screen.
    const std::vector<CommandCase> cases{
        {"u", 100, 99, {{100, 100, 100, 99, 15}}},
        {"u3", 100, 97, {{100, 100, 100, 97, 15}}},
        {"d2", 100, 102, {{100, 100, 100, 102, 15}}},
        {"l4", 96, 100, {{100, 100, 96, 100, 15}}},
        {"r5", 105, 100, {{100, 100, 105, 100, 15}}},
        {"e2", 102, 98, {{100, 100, 102, 98, 15}}},
        {"f2", 102, 102, {{100, 100, 102, 102, 15}}},
        {"g2", 98, 102, {{100, 100, 98, 102, 15}}},
        {"h12", 88, 88, {{100, 100, 88, 88, 15}}},
        {"U3R2", 102, 97, {{100, 100, 100, 97, 15}, {100, 97, 102, 97, 15}}},
        {"r10l4", 106, 100, {{100, 100, 110, 100, 15}}},
        {" r 5 ;u 2 ; ", 105, 98, {{100, 100, 105, 100, 15}, {105, 100, 105, 98, 15}}},
        {"br5u2", 105, 98, {{105, 100, 105, 98, 15}}},
        {"nr5u2", 100, 98, {{100, 100, 105, 100, 15}, {100, 100, 100, 98, 15}}},
        {"bnr5", 100, 100, {}},
        {"NB R5", 100, 100, {}},
        {"m120,90", 120, 90, {{100, 100, 120, 90, 15}}},
        {"BM120,90", 120, 90, {}},
        {"m+10,-5", 110, 95, {{100, 100, 110, 95, 15}}},
        {"m-10,5", 90, 105, {{100, 100, 90, 105, 15}}},
        {"m 30 , -5", 30, -5, {{100, 100, 30, -5, 15}}},
        {"c4r3", 103, 100, {{100, 100, 103, 100, 4}}},
        {"C0 r3", 103, 100, {}},
        {"s8r3", 106, 100, {{100, 100, 106, 100, 15}}},
        {"s100u1", 100, 75, {{100, 100, 100, 75, 15}}},
        {"s2r3", 101.5, 100, {{100, 100, 102, 100, 15}}},  // 101.5 is drawn at the even 102
        {"s8m+2,1", 104, 102, {{100, 100, 104, 102, 15}}},
        {"s8m50,60", 50, 60, {{100, 100, 50, 60, 15}}},
        {"", 100, 100, {}},
        {" ; ", 100, 100, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Each case needs a new pen, or a colour or scale set by one text would carry into the
        // next.
        MacroScreen m;
        m.draw(c.text);
        EXPECT_DOUBLE_EQ(m.pen.x, c.endX);
        EXPECT_DOUBLE_EQ(m.pen.y, c.endY);
        EXPECT_TRUE(showsLines(m.screen, c.lines));
    }
}

TEST(DrawMacro, ColourAndScaleLastFromOneTextToTheNext) {
    MacroScreen m;
    m.draw("c4");
    m.draw("s8");
    // At scale 8 one step is 8 / 4 = 2 pixels, so the line ends at x = 102.
    m.draw("r1");
    EXPECT_TRUE(showsLines(m.screen, {{100, 100, 102, 100, 4}}));
    EXPECT_EQ(m.pen.colour, 4);
    EXPECT_EQ(m.pen.scale, 8);

    // With no colour of its own the pen draws in the text colour.
    MacroScreen t;
    t.pen.colour.reset();
    t.screen.setTextColor(6);
    t.draw("d3");
    EXPECT_TRUE(showsLines(t.screen, {{100, 100, 100, 103, 6}}));
}

TEST(DrawMacro, NamedValuesStandForNumbers) {
    struct Case {
        std::string text;
        double endX, endY;
        int colour;
    };
    // These texts move with b or only set the pen, so lit() has to stay 0 and the pen alone shows
    // how a value was read. In bm-=minus;,=n; the minus sign negates -3, which gives x = 100 + 3 =
    // 103.
    const std::vector<Case> cases{
        {"bu=n;", 100, 97, 15},
        {"bu=N", 100, 97, 15},
        {"bd=minus;", 100, 97, 15},    // a negative count moves the other way
        {"bm=x;,=y;", -481, 200, 15},  // a negative named value is still an absolute place
        {"bm=x,200", -481, 200, 15},
        {"bm=big;,=n;", 639, 3, 15},
        {"bm+=minus;,=n;", 97, 103, 15},  // the sign makes it relative; the value keeps its own
        {"bm-=minus;,=n;", 103, 103, 15},
        {"c=n;", 100, 100, 3},
        {"s=n8; br1", 102, 100, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        MacroScreen m;
        m.draw(c.text, {{"n", 3}, {"minus", -3}, {"x", -481}, {"y", 200}, {"big", 639}, {"n8", 8}});
        EXPECT_DOUBLE_EQ(m.pen.x, c.endX);
        EXPECT_DOUBLE_EQ(m.pen.y, c.endY);
        EXPECT_EQ(m.pen.colour, c.colour);
        EXPECT_EQ(m.lit(), 0);
    }
    // The values may come from any list the caller keeps.
    MacroScreen m;
    // MacroScreen::draw takes only a braced list, so the vector goes straight to drawMacro, where
    // it converts to the span overload.
    const std::vector<MacroVariable> list{{"step", 4}};
    drawMacro(m.screen, m.pen, "r=step;", list);
    EXPECT_TRUE(showsLines(m.screen, {{100, 100, 104, 100, 15}}));
}

TEST(DrawMacro, PaintFillsAtThePenUpToTheBorder) {
    MacroScreen m;
    // The four sides close a square from (50, 50) to (70, 70) in colour 15. The pen then has to
    // move inside without drawing, since the fill starts where the pen stands.
    m.draw("bm50,50 r20d20l20u20 bm60,60 p4,15");
    EXPECT_DOUBLE_EQ(m.pen.x, 60);
    for (int y = 51; y <= 69; ++y)
        for (int x = 51; x <= 69; ++x) ASSERT_EQ(m.screen.getPixel(x, y), 4) << x << "," << y;
    for (int i = 50; i <= 70; ++i) {
        EXPECT_EQ(m.screen.getPixel(i, 50), 15);
        EXPECT_EQ(m.screen.getPixel(50, i), 15);
        EXPECT_EQ(m.screen.getPixel(i, 70), 15);
        EXPECT_EQ(m.screen.getPixel(70, i), 15);
    }
    EXPECT_EQ(m.screen.getPixel(49, 60), 0);
    EXPECT_EQ(m.screen.getPixel(71, 60), 0);
    // The 19 * 19 painted pixels and the 80 of the border make 441, so no paint got past the
    // border.
    EXPECT_EQ(m.lit(), 21 * 21);

    // The pen off the screen paints nothing.
    m.draw("bm=x;,60 p5,15", {{"x", -10}});
    EXPECT_EQ(m.lit(), 21 * 21);
    EXPECT_EQ(m.screen.getPixel(60, 60), 4);
}

TEST(DrawMacro, PartsOffTheScreenAreClipped) {
    // A shape partly off the left edge shows the same pixels as the same
    // shape wholly on the screen, 100 pixels further right.
    const std::string shape = "s100 u5r3dl2dr2dl2dr2dl3 s4 bm+15,-10 p2,15";
    MacroScreen off, on;
    off.draw("bm=x;,200", {{"x", -10}});
    off.draw(shape);
    on.draw("bm90,200");
    on.draw(shape);
    for (int y = 60; y <= 210; ++y)
        for (int x = 0; x <= 60; ++x)
            ASSERT_EQ(off.screen.getPixel(x, y), on.screen.getPixel(x + 100, y)) << x << "," << y;
    EXPECT_EQ(off.screen.getPixel(0, 190), 2) << "the filled spine, cut by the edge";

    // Lines from far off the screen: the part on the screen is drawn, and
    // nothing else.
    MacroScreen row;
    row.draw("bm=x;,100 r10000", {{"x", -5000}});
    EXPECT_EQ(row.lit(), 640);
    EXPECT_EQ(row.screen.getPixel(0, 100), 15);
    EXPECT_EQ(row.screen.getPixel(639, 100), 15);

    MacroScreen diagonal;
    // One f move here is 32767 * 255 / 4 = 2088896.25 pixels each way. The clipped line must still
    // run exactly through the screen's diagonal, which the 480 rows cut off at (479, 479).
    diagonal.draw("bm=v;,=v; s255 f32767", {{"v", -20000}});
    EXPECT_EQ(diagonal.lit(), 480);
    for (int k = 0; k < 480; ++k) ASSERT_EQ(diagonal.screen.getPixel(k, k), 15) << k;

    MacroScreen slope;
    slope.draw("bm=x0;,=y0; m=x1;,=y1;", {{"x0", -30000}, {"y0", -10000}, {"x1", 30000}, {"y1", 10000}});
    int onLine = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (slope.screen.getPixel(x, y) != 0) {
                ++onLine;
                // A difference of 3 in 3 * y - x is one pixel row, which leaves room for rounding:
                // clipping at x = -1024 puts that end at the fractional y = -341.33.
                EXPECT_LE(std::abs(3 * y - x), 3) << x << "," << y << " is not on y = x / 3";
            }
    EXPECT_GE(onLine, 640);
    EXPECT_LE(onLine, 642);

    // Moves of every length, far past any screen, cost no more than lines
    // across it: forty thousand moves two million pixels out and back end.
    MacroScreen far;
    std::string text;
    // A move of 2088896.25 pixels is a whole number of quarters, which a double holds exactly, so
    // even 20000 trips out and back bring the pen to exactly (100, 100).
    for (int i = 0; i < 20000; ++i) text += "s255e32767g32767";
    far.draw(text);
    EXPECT_DOUBLE_EQ(far.pen.x, 100);
    EXPECT_DOUBLE_EQ(far.pen.y, 100);
    EXPECT_EQ(far.lit(), 101) << "the screen shows the line from (100, 100) to (200, 0)";
    EXPECT_EQ(far.screen.getPixel(200, 0), 15);
}

TEST(DrawMacro, BadOrTruncatedTextIsIllegalAndChangesNothing) {
    // Some of these fail for less obvious reasons. In u-5 the u takes its default count and the
    // minus is then no command. m+32768,0 is refused though -32768 is allowed. The string with an
    // explicit length keeps its zero character, which must not pass for the end of the text.
    const std::vector<std::string> bad{
        "x",
        "ta45",
        "a1",
        "x=a;",
        "=",
        "-",
        "+5",
        "m10",
        "m10,",
        "m,5",
        "m10 20",
        "m+,5",
        "m10,+",
        "m+32768,0",
        "m32768,0",
        "u32768",
        "u99999999999999999999",
        "c",
        "c256",
        "c-1",
        "s0",
        "s256",
        "s",
        "p1",
        "p1,",
        "p,1",
        "p256,1",
        "b",
        "n",
        "bc5",
        "bp1,2",
        "nnb",
        "u=",
        "u=1",
        "u=zz;",
        "u=;",
        "c=big;",
        "m=huge;,0",
        "u-5",
        "r5 ,",
        std::string("r\0", 2),
        "\x80",
        "r\xff",
    };
    for (const std::string& tail : bad) {
        SCOPED_TRACE("'" + tail + "'");
        MacroScreen m;
        // Differs from both the default 4 and the 16 in the text, so a reset pen would show as
        // well as a changed one.
        m.pen.scale = 8;
        try {
            // The valid commands in front would change the colour, the scale, the position and the
            // screen if anything ran before the bad tail was found.
            m.draw("c4 s16 r5 " + tail, {{"big", 256}, {"huge", 40000}});
            ADD_FAILURE() << "accepted";
        } catch (const DeviceError& e) {
            EXPECT_EQ(e.number(), kIllegalFunctionCall);
        }
        EXPECT_EQ(m.lit(), 0) << "nothing is drawn of a text that fails";
        EXPECT_DOUBLE_EQ(m.pen.x, 100);
        EXPECT_DOUBLE_EQ(m.pen.y, 100);
        EXPECT_EQ(m.pen.colour, 15);
        EXPECT_EQ(m.pen.scale, 8);
    }
    // The ends of the ranges are allowed.
    MacroScreen m;
    // The sign makes both m moves relative, and -32768 passes because the magnitude may be 32768
    // before the sign is applied.
    EXPECT_NO_THROW(m.draw("bm-32768,32767 bm32767,-32768 c255 s1 s255 p0,255 bu32767"));
}

}  // namespace
}  // namespace tessaro
