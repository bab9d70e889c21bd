#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "basic/program_run.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"

namespace tessaro {
namespace {

struct Ran {
    explicit Ran(const std::string& source) : frontend(parseKeyScript("idle:1000000"), ScriptEnd::Close) {
        end = runBasic(source, screen, {}, &printed).message;
    }
    HeadlessFrontend frontend;
    ScreenDevice screen{frontend};
    std::string printed, end;
};

// A program, the text it printed and its end line, as PC-BASIC gave them.
struct AsPcBasic {
    const char* program;
    const char* printed;
    const char* end = "Ok";
};

template <std::size_t N>
void expectAsPcBasic(const AsPcBasic (&cases)[N]) {
    for (const AsPcBasic& c : cases) {
        const Ran r(c.program);
        EXPECT_EQ(r.printed, c.printed) << c.program;
        EXPECT_EQ(r.end, c.end) << c.program;
    }
}

// Each program's printed text and end line are what PC-BASIC gave for it,
// run once while this table was written; they are kept as it gave them.
TEST(PcBasicRules, ProgramsEndAsPcBasicEndsThem) {
    const AsPcBasic cases[] = {
        // A FOR that does not run counts once; with STEP 0 that count does not end it.
        {"10 FOR I = 5 TO 1: NEXT: PRINT I;\n20 FOR J = 1 TO 5 STEP -1: NEXT: PRINT J;\n"
         "30 FOR K = 2 TO 1 STEP 0: PRINT \"body\";: K = 0: NEXT: PRINT K\n40 FOR D# = 1 TO 2: NEXT\n",
         " 6  0 body 0 \n",
         "Type mismatch in 40"},
        // A DATA item that is no number: told in the line reading has reached.
        {"10 READ A\n20 DATA \"X\"\n", "", "Syntax error"},
        {"5 READ B\n10 READ A\n20 DATA 1,\"X\"\n", "", "Syntax error in 20"},
        {"5 RESTORE 20\n10 READ A\n20 DATA \"X\"\n", "", "Syntax error in 10"},
        {"10 READ A: PRINT A\n20 DATA 1 2\n", " 12 \n", "Ok"},
        // Literals past their type's range: Overflow as the program is read.
        {"10 PRINT 1E+1200\n20 PRINT -1D+400; \"after\"\n",
         "Overflow\nOverflow\n 1.701412E+38 \n-1.701411834604692D+38 after\n",
         "Ok"},
        // Signed zero, far angles, a double's digits, NOT within an operand,
        // powers in single precision.
        {"10 X! = 0: PRINT -X! / 0; SIN(1E+20); COS(1E+20); 574.7#; 1 + NOT 0; 2 * NOT 1 = 1\n"
         "20 PRINT (1E+30) ^ 2\n30 PRINT (1# / 0) ^ 1\n",
         "Division by zero\n-1.701412E+38  0  1  574.7  0  0 \nOverflow\n 1.701412E+38 \nDivision by zero\nOverflow\n"
         " 1.701412E+38 \n",
         "Ok"},
        // A double past the single's range raised to a power: the largest single, not 1.
        {"10 N% = 0: D# = 2: PRINT (D# / N%) ^ 0\n20 K% = (D# / N%) ^ 0\n",
         "Division by zero\nOverflow\n 1.701412E+38 \nDivision by zero\nOverflow\n",
         "Overflow in 20"},
        // Singles worked as BASIC's format works them: the power's squarings round as it does.
        {"10 PRINT FIX(738.7#) * (-81.01) ^ 3; 1 / 3; 100 * 1.1; .1 + .2; 1 - .9; 3.3 * 3\n",
         "-392348751.75  .3333334  110  .3  .1  9.9 \n",
         "Ok"},
        // A negated integer, and its ABS, are singles: -32768 has one, a
        // product of it does not overflow, a negated zero keeps its sign.
        // DATA past a single's range: 0 below it, the largest above it.
        {"10 A% = -32768: PRINT -A%; ABS(A%): B% = 7: PRINT -B% * 5000; -0 / 0\n"
         "20 READ X, Y, Z: PRINT X; Y; Z\n30 DATA 1E-400, 1D999, 2#\n",
         " 32768  32768 \n-35000 Division by zero\n-1.701412E+38 \nOverflow\nOverflow\n 0  1.701412E+38  2 \n",
         "Ok"},
        // An array no GET filled: nothing put, unless the pixel left of the place is off the screen.
        {"10 SCREEN 7\n20 DIM G%(10)\n30 PUT (5, 0), G%\n40 PUT (0, 5), G%\n", "", "Illegal function call in 40"},
        {"10 SCREEN 7: PSET (10, 10), 128: C = POINT(10, 10): SCREEN 0: PRINT C\n", " 15 \n", "Ok"},
    };
    expectAsPcBasic(cases);
}

// Doubles are BASIC's 56-bit Microsoft format, worked as its software works
// them. Each printed text and end line is as PC-BASIC printed it, run once
// while this table was written.
TEST(PcBasicRules, DoublesAreWorkedAsPcBasicWorksThem) {
    const AsPcBasic cases[] = {
        // Two random programs' expressions, whose last digit a 53-bit double
        // got wrong; quotients, a sum of tenths, and a product that the
        // format's rounding of a product's low bits takes down.
        {"10 PRINT 0 + COS(640.6#) / 156.0#; STR$((853.6# - X!) * 54.9); 1# / 3; 2# / 3 * 3; 100# / 7; .1# + .2#\n"
         "20 PRINT 551.464515864613# * 75.58133051#\n",
         " 6.151810670510317D-03  46862.64130249023 .3333333333333333  2 \n 14.28571428571429  .3 \n"
         " 41680.42183810045 \n",
         "Ok"},
        // The 56th bit: a sum's half rounds to even, a carry reaches the next
        // power of two, a literal's bits past 56 are dropped, not rounded, and
        // 2^53 + 1 is held.
        {"10 A# = 72057594037927936#: B# = 36028797018963968#\n"
         "20 PRINT (A# + 1) - A#; (A# + 3) - A#; (B# + .5) - B#; (B# + 1.5#) - B#; (A# - 1) - B#\n"
         "30 PRINT 72057594037927937# - A#; 72057594037927939# - A#; 9007199254740993# - 9007199254740992#\n",
         " 0  4  0  2  3.602879701896397D+16 \n 0  2  1 \n",
         "Ok"},
        // Overflow and underflow; a zero keeps its sign for a division by
        // zero, an underflow does not; literals past the format, also by the
        // count of their digits alone.
        {"10 PRINT 1D+38 * 10; -1D+38 - 1D+38; 1D-38 / 1D+10; 1D-30 * 1D-30\n"
         "20 X# = -1D-38 / 1D+10: PRINT X# / 0: Y# = -0#: PRINT Y#; Y# / 0\n"
         "30 PRINT 1.23D+300: PRINT 1234567890123456789012345678901234567890#\n",
         "Overflow\nOverflow\nOverflow\n 1.701411834604692D+38 Overflow\n-1.701411834604692D+38  0  0 \n"
         "Division by zero\n 1.701411834604692D+38 \n 0 Division by zero\n-1.701411834604692D+38 \n"
         " 1.701411834604692D+38 \n 1.701411834604692D+38 \n",
         "Ok"},
        // Mixed with singles and integers: a double made single rounds on one
        // byte (a tie past it goes to even), comparisons in double, halves
        // away from zero for an integer, past the largest single an overflow.
        {"10 X! = 1 / 3#: A# = .1!: S! = 2.000000119209318#: D# = S!: PRINT X!; A#; D#\n"
         "20 PRINT 1# = 1!; .1# = .1!; .1# > .1!; 1 / 3# < 1 / 3!; 1D-30 > 0; -1D-30 < -0#\n"
         "30 I% = 2.5#: J% = -2.5#: K% = 2.4999999999999999#: PRINT I%; J%; K%; 7.5# \\ 2\n"
         "40 S! = 1.7014118D+38: PRINT S!: I% = 32767.5#\n",
         " .3333334  .1000000014901161  2 \n-1  0  0 -1 -1 -1 \n 3 -3  2  4 \nOverflow\n 1.701412E+38 \n",
         "Overflow in 40"},
        // INT, FIX, ABS and SGN keep a double; powers and functions are
        // single, and a double past the single's range is told and goes on
        // as the largest single.
        {"10 PRINT INT(-2.5#); FIX(-2.5#); INT(-1D-10); FIX(123456789012.75#); INT(123456789012.75#); ABS(-1.5#); "
         "SGN(-1D-30); SGN(0#)\n"
         "20 D# = 1.7014118D+38: PRINT D# ^ 0.5: PRINT 2# ^ 0.5; SQR(2#); 3.3# ^ 2; SQR(D#)\n",
         "-3 -2 -1  123456789012  123456789012  1.5 -1  0 \nOverflow\n 1.304382E+19 \n"
         " 1.414213  1.414213  10.89 Overflow\n 1.701412E+38 \n",
         "Ok"},
        // A number's text typed as BASIC types it: more than 7 digits that
        // count make a double, zeros ending a fraction and leading zeros do
        // not count, digits alone are an integer; READ reads 1.1 as a single.
        // A double array keeps all 56 bits. A zero with an exponent is 0, as
        // in GW-BASIC (PC-BASIC alone prints 1.469367938527859D-34 for 0D5).
        {"10 PRINT VAL(\"123456789012\") * 3; VAL(\"1.5D3\"); 1.01 ^ VAL(\"8\"); 1.01 ^ VAL(\"8.0\")\n"
         "15 D# = 1.10000000: E# = 1.100000001: F# = VAL(\"1.10000000\"): G# = VAL(\"00012345678\"): "
         "PRINT D#; E#; F#; G#\n"
         "20 READ A#, B#, C#: PRINT A#; B#; C#\n"
         "30 DIM E#(2): E#(1) = 9007199254740993#: PRINT E#(1) - 9007199254740992#; 0D5\n"
         "40 DATA 1.1, 1.1D0, 123456789\n",
         " 370370367036  1500  1.082857  1.082856 \n 1.100000023841858  1.100000001  1.100000023841858  12345678 \n"
         " 1.100000023841858  1.1  123456789 \n 1  0 \n",
         "Ok"},
        {"10 PRINT VAL(\"1.701412E+38\"); VAL(\"-1E39\"); VAL(\"-1D400\"); VAL(\" 12 \"); VAL(\"\")\n",
         "Overflow\n 1.701412E+38 Overflow\n-1.701412E+38 Overflow\n-1.701411834604692D+38  12  0 \n",
         "Ok"},
    };
    expectAsPcBasic(cases);
}

// A single's text (a literal, VAL, READ) is built as PC-BASIC builds it,
// which is not always the nearest single: the digits as a whole number with
// its bits past 24 dropped, then a division or multiplication by ten a power,
// each kept to a carry byte. Made double, the single shows all its bits. Each
// printed text is as PC-BASIC printed it, run once while this table was
// written.
TEST(PcBasicRules, SinglesAreReadFromTextAsPcBasicReadsThem) {
    const AsPcBasic cases[] = {
        // A random program's literal and a colleague's: one bit below the nearest.
        {"10 PRINT -69.1376: A# = -69.1376: PRINT A#: A# = 0.00921075!: PRINT A#\n",
         "-69.1376 \n-69.13759613037109 \n 9.21074952930212D-03 \n"},
        // More digits than a single holds: the whole number's low bits dropped;
        // a trailing zero does not make a double; exponents both ways.
        {"10 A# = 1.23456789!: B# = 16777217!: C# = 3.1415930: D# = 1234567E+30: E# = .1234567E-10\n"
         "20 PRINT A#; B#; C#; D#; E#: PRINT 1.23456789!; 1234567E+30\n",
         " 1.234567880630493  16777216  3.141592979431152  1.234566979494498D+36 \n 1.234566962549089D-11 \n"
         " 1.234568  1.234567E+36 \n"},
        // VAL and READ of a single read it the same way.
        {"10 A# = VAL(\"-69.1376\"): B# = VAL(\" 4.2 E 1\"): READ C!: C# = C!: PRINT A#; B#; C#\n"
         "20 DATA 0.00921075\n",
         "-69.13759613037109  42  9.21074952930212D-03 \n"},
        // Below the machine float's normal range a single keeps its 24 bits.
        {"10 A# = 3E-39: PRINT A#: PRINT 3E-39; 3.1E-39 / 1.01; 5E-39 * .7\n",
         " 2.999999945266768D-39 \n 3E-39  3.069307E-39  3.5E-39 \n"},
        // Past the largest single, by its digits alone.
        {"10 A# = 1.234567890123456789012345678901234567890!: PRINT A#\n", "Overflow\n 1.701411733192644D+38 \n"},
    };
    expectAsPcBasic(cases);
}

// Where BASIC makes a double single (a coordinate, RND's argument, an IF's
// condition) it rounds on the byte below the single's bits, halves to even,
// and tells an Overflow past the largest single: a double just past a half
// of the single's last bit goes down, not up to the nearest. Each printed
// text and end line is as PC-BASIC printed it, run once while this table was
// written.
TEST(PcBasicRules, ADoubleIsMadeSingleAsPcBasicMakesIt) {
    const AsPcBasic cases[] = {
        {"10 SCREEN 7: PSET (10.500000476838067698#, 100), 3: X# = 12.500000476838067698#: PSET (X#, 102), 2\n"
         "20 PRINT POINT(10, 100); POINT(11, 100); POINT(12, 102); POINT(13, 102); "
         "POINT(10.500000476838067698#, 100)\n",
         " 3  0  2  0  3 \n",
         "Ok"},
        {"10 R! = RND(-1.0000000596055542701#): PRINT RND\n", " .6545178 \n", "Ok"},
        {"10 IF 1.7014118D+38 THEN PRINT \"T\"\n20 R = RND(1.7014118D+38): SCREEN 7: PSET (1.7014118D+38, 5)\n",
         "Overflow\nT\nOverflow\nOverflow\n",
         "Overflow in 20"},
    };
    expectAsPcBasic(cases);
}

// A graphics statement reads all its arguments, each once, before it rounds
// its points to pixels (and CIRCLE checks its colour after that). Each
// printed text and end line is as PC-BASIC printed it, run once while this
// table was written.
TEST(PcBasicRules, GraphicsArgumentsAreReadBeforeThePointIsRounded) {
    const AsPcBasic cases[] = {
        {"10 SCREEN 7\n20 LINE (1/0, 0)-(5, 1/0), 2\n", "Division by zero\nDivision by zero\n", "Overflow in 20"},
        {"10 SCREEN 7\n20 PAINT (10, 10), RND * 3, 15\n30 PRINT RND\n40 PSET (1/0, 5), 300\n",
         " .651861 \nDivision by zero\n",
         "Illegal function call in 40"},
        {"10 SCREEN 7\n20 CIRCLE (1/0, 5), 10, 300\n", "Division by zero\n", "Overflow in 20"},
        {"10 SCREEN 7\n20 CIRCLE (100, 5), -10, 1/0\n", "", "Illegal function call in 20"},
        {"10 SCREEN 7\n20 R = RND(-5): COLOR 2, RND * 3: PRINT RND\n30 CLS RND: PRINT RND\n",
         " 8.733112E-02 \n .7160105 \n",
         "Ok"},
    };
    expectAsPcBasic(cases);
}

bool cellHasInk(const ScreenDevice& screen, int row, int column) {
    const int h = screen.facts().textCellHeight;
    for (int y = (row - 1) * h; y < row * h; ++y)
        for (int x = (column - 1) * 8; x < column * 8; ++x)
            if (screen.getPixel(x, y) != 0) return true;
    return false;
}

TEST(PcBasicRules, TheBottomRowStaysOutOfTheScrolling) {
    // 30 lines in a 25-row screen: the last one lands on row 23, the cursor
    // on row 24, and row 25 is never written.
    const Ran r("10 SCREEN 7\n20 FOR I = 1 TO 30: PRINT \"X\"; I: NEXT\n");
    ASSERT_EQ(r.end, "Ok");
    EXPECT_TRUE(cellHasInk(r.screen, 23, 1));
    EXPECT_FALSE(cellHasInk(r.screen, 24, 1));
    EXPECT_FALSE(cellHasInk(r.screen, 25, 1));
    EXPECT_EQ(r.screen.textCursorRow(), 24);
}

// A line of n letters, A to Z and again.
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

TEST(PcBasicRules, ATabMovesOnToTheNextTabStop) {
    // As PC-BASIC showed them: every 8 columns; from the last column of a
    // line one blank, which goes on at the next line.
    const Ran r(
        "10 SCREEN 7\n20 PRINT \"ab\"; CHR$(9); \"c\"; CHR$(9); CHR$(9); \"d\"\n"
        "30 LOCATE 3, 38: PRINT \"xyz\"; CHR$(9); \"e\"\n40 PRINT \"1234567\"; CHR$(9); \"g\"\n");
    ASSERT_EQ(r.end, "Ok");
    EXPECT_EQ(r.printed, "ab\tc\t\td\nxyz\te\n1234567\tg\n");
    for (const int column : {9, 25}) EXPECT_TRUE(cellHasInk(r.screen, 1, column)) << column;
    for (const int column : {3, 10, 17}) EXPECT_FALSE(cellHasInk(r.screen, 1, column)) << column;
    EXPECT_TRUE(cellHasInk(r.screen, 4, 2));
    EXPECT_FALSE(cellHasInk(r.screen, 4, 1));
    EXPECT_TRUE(cellHasInk(r.screen, 5, 9));
    EXPECT_FALSE(cellHasInk(r.screen, 5, 8));
}

TEST(PcBasicRules, PrintedCursorKeysMoveTheCursor) {
    // As PC-BASIC showed them: CLS clears and goes home, HOME goes home, the
    // arrows move one cell, wrapping round a line's ends, and down from
    // the last row that scrolls stays on it.
    const Ran r(
        "10 SCREEN 7: LOCATE 1, 3: PRINT \"gone\"; CHR$(12); \"qz\"; CHR$(11); \"h\"\n"
        "20 LOCATE 5, 5: PRINT \"ab\"; CHR$(28); \"c\"; CHR$(29); CHR$(29); \"d\"; CHR$(30); \"u\"\n"
        "30 LOCATE 8, 40: PRINT CHR$(28); \"k\"; CHR$(29); CHR$(29); CHR$(29); \"m\"\n"
        "40 LOCATE 24, 3: PRINT CHR$(31); \"p\";\n");
    ASSERT_EQ(r.end, "Ok");
    EXPECT_EQ(r.printed,
              "gone\x0cqz\x0bh\nab\x1c"
              "c\x1d\x1d"
              "d\x1eu\n\x1ck\x1d\x1d\x1dm\n\x1fp");
    const std::pair<int, int> inked[] = {
        {1, 1}, {1, 2}, {5, 5}, {5, 6}, {5, 7}, {5, 8}, {4, 8}, {9, 1}, {8, 39}, {24, 3}};
    for (const auto& [row, column] : inked) EXPECT_TRUE(cellHasInk(r.screen, row, column)) << row << "," << column;
    const std::pair<int, int> blank[] = {{1, 3}, {1, 4}, {5, 9}, {9, 2}, {8, 40}, {25, 3}};
    for (const auto& [row, column] : blank) EXPECT_FALSE(cellHasInk(r.screen, row, column)) << row << "," << column;
}

TEST(PcBasicRules, ALineFullToItsLastColumn) {
    // PRINT's cursor stays on the last column once it is written: a PRINT
    // that ends there ends the line twice, one more character after ; goes
    // on at the next row without a line end. PC-BASIC's printed text and the
    // row of the last letter, for lines one short of the width, full, and one over.
    struct Case {
        int screen, length;
        bool semicolon;
        const char* after;  // printed after the letters
        int lastRow;
    };
    const Case cases[] = {
        {7, 39, false, "\nX\nY", 3},
        {7, 39, true, "X\n\nY", 3},
        {7, 40, false, "\n\nX\nY", 4},
        {7, 40, true, "X\nY", 3},
        {7, 41, false, "\nX\nY", 4},
        {7, 41, true, "X\nY", 3},
        {9, 79, false, "\nX\nY", 3},
        {9, 79, true, "X\n\nY", 3},
        {9, 80, false, "\n\nX\nY", 4},
        {9, 80, true, "X\nY", 3},
        {9, 81, false, "\nX\nY", 4},
        {9, 81, true, "X\nY", 3},
    };
    for (const Case& c : cases) {
        const std::string text = letters(c.length);
        const Ran r("10 SCREEN " + std::to_string(c.screen) + "\n20 PRINT \"" + text + "\"" + (c.semicolon ? ";" : "") +
                    "\n30 PRINT \"X\"\n40 PRINT \"Y\";\n");
        const std::string where = std::to_string(c.screen) + " " + std::to_string(c.length) + (c.semicolon ? ";" : "");
        EXPECT_EQ(r.end, "Ok") << where;
        EXPECT_EQ(r.printed, text + c.after) << where;
        EXPECT_TRUE(cellHasInk(r.screen, c.lastRow, 1)) << where;
        EXPECT_FALSE(cellHasInk(r.screen, c.lastRow + 1, 1)) << where;
    }
}

TEST(PcBasicRules, AMessageFullToTheLastColumnEndsItsLineOnce) {
    // A soft error's message ends its line once, also when it filled the
    // line: the next PRINT is on the row below it. PC-BASIC's printed text
    // and the row of that PRINT.
    struct Case {
        int screen, before;
        const char* after;
        int row;
    };
    const Case cases[] = {
        {7, 23, "Division by zero\nX\n", 2},
        {7, 24, "Division by zero\nX\n", 2},
        {7, 25, "Division by zero\nX\n", 3},
        {9, 63, "Division by zero\nX\n", 2},
        {9, 64, "Division by zero\nX\n", 2},
        {9, 65, "Division by zero\nX\n", 3},
    };
    for (const Case& c : cases) {
        const std::string text = letters(c.before);
        const Ran r("10 SCREEN " + std::to_string(c.screen) + "\n20 PRINT \"" + text +
                    "\";\n30 A = 1 / 0\n40 PRINT \"X\"\n");
        const std::string where = std::to_string(c.screen) + " " + std::to_string(c.before);
        EXPECT_EQ(r.end, "Ok") << where;
        EXPECT_EQ(r.printed, text + c.after) << where;
        EXPECT_TRUE(cellHasInk(r.screen, c.row, 1)) << where;
        EXPECT_FALSE(cellHasInk(r.screen, c.row + 1, 1)) << where;
    }
}

TEST(PcBasicRules, ValSaysOverflowForATextPastTheSingle) {
    // At VAL itself, so before PRINT writes the item; C's number syntax is no number.
    const Ran r(
        "10 N% = -1: K% = 0: C = VAL(STR$(N% \\ K%))\n20 PRINT \"C\"; C\n"
        "30 PRINT VAL(\"1E39\"); VAL(\"1.701411E+38\")\n40 PRINT VAL(\"1E400\"); VAL(\"INF\"); VAL(\"0x10\")\n");
    EXPECT_EQ(r.printed,
              "Division by zero\nOverflow\nC-1.701412E+38 \nOverflow\n 1.701412E+38  1.701411E+38 \nOverflow\n"
              " 1.701412E+38  0  0 \n");
    EXPECT_EQ(r.end, "Ok");
}

TEST(PcBasicRules, ALineTooLongForTheLineBufferRefusesTheProgram) {
    // More than 255 characters before the line end, or 255 at the end of the
    // text: nothing runs, "Line buffer overflow" without a line; the
    // Overflows of literals in the lines before it are told as they are read.
    const auto rem = [](int length) { return "20 REM " + std::string(static_cast<std::size_t>(length - 7), 'x'); };
    struct Case {
        std::string program;
        const char* printed;
        const char* end;
    };
    const Case cases[] = {
        {"10 PRINT 1\r\n" + rem(255) + "\r\n30 PRINT 3\r\n", " 1 \n 3 \n", "Ok"},
        {"10 PRINT 1\r\n" + rem(255) + "\n30 PRINT 3\r\n", " 1 \n 3 \n", "Ok"},
        {"10 PRINT 1\r\n" + rem(256) + "\r\n30 PRINT 3\r\n", "", "Line buffer overflow"},
        {"10 PRINT 1\r\n" + rem(254), " 1 \n", "Ok"},
        {"10 PRINT 1\r\n" + rem(255), "", "Line buffer overflow"},
        {"10 PRINT 1" + std::string(260, ' ') + "\r\n20 PRINT 2\r\n", "", "Line buffer overflow"},
        {"10 A = 1E39\r\n" + rem(300) + "\r\n", "Overflow\n", "Line buffer overflow"},
        {"10 PRINT 1\r\n" + rem(300) + "\r\n30 A = 1E39\r\n", "", "Line buffer overflow"},
        // A CR alone ends a line too, as LF does.
        {"10 PRINT 1\r" + rem(255) + "\r30 PRINT 3\n\r40 PRINT 4", " 1 \n 3 \n 4 \n", "Ok"},
    };
    for (const Case& c : cases) {
        const Ran r(c.program);
        EXPECT_EQ(r.printed, c.printed) << c.program.substr(0, 40);
        EXPECT_EQ(r.end, c.end) << c.program.substr(0, 40);
    }
    // A program without line numbers, which PC-BASIC cannot load, is held to the same line buffer.
    EXPECT_EQ(Ran("PRINT 1\n" + rem(256) + "\n").end, "Line buffer overflow");
    EXPECT_EQ(Ran("PRINT 1\n" + rem(255) + "\n").end, "Ok");
}

TEST(PcBasicRules, PaintStopsAtRunsAlreadyInItsColour) {
    // A fill of the background colour stops at once: the text survives.
    const Ran first("10 SCREEN 7: PRINT \"AB\"\n20 PAINT (100, 100), 0, 7\n");
    ASSERT_EQ(first.end, "Ok");
    EXPECT_TRUE(cellHasInk(first.screen, 1, 1));
    // Inside a box the fill reaches every pixel to the border, and no further.
    const Ran box("10 SCREEN 7: LINE (10, 10)-(50, 40), 15, B: PSET (30, 25), 2\n20 PAINT (20, 20), 4, 15\n");
    ASSERT_EQ(box.end, "Ok");
    EXPECT_EQ(box.screen.getPixel(11, 11), 4);
    EXPECT_EQ(box.screen.getPixel(30, 25), 4);
    EXPECT_EQ(box.screen.getPixel(49, 39), 4);
    EXPECT_EQ(box.screen.getPixel(10, 10), 15);
    EXPECT_EQ(box.screen.getPixel(60, 20), 0);
}

}  // namespace
}  // namespace tessaro
