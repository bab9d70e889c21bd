/*
 * Runs short BASIC programs through runBasic on a headless screen and compares the printed text,
 * the end message and, for graphics, single pixels. The free run function builds a fresh Runner
 * for each program; tests that script keys or read pixels afterwards hold a Runner of their own.
 * Expected strings are exact down to the blanks: a positive number prints with one blank before
 * it, and a number in a PRINT list has one after it.
 */
#include "basic/program_run.h"

#include <gtest/gtest.h>

#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"

namespace tessaro {
namespace {

struct Outcome {
    std::string printed;
    std::string end;
    bool stopped = false;
};

struct Runner {
    explicit Runner(const std::string& keys = "") : frontend(parseKeyScript(keys), ScriptEnd::Close) {}
    // runBasic writes into r.printed while the program runs, so what was printed before an error
    // is still there to compare.
    Outcome run(const std::string& source, const BasicLimits& limits = {}) {
        Outcome r;
        const BasicEnd end = runBasic(source, screen, limits, &r.printed);
        r.end = end.message;
        r.stopped = end.stopped;
        return r;
    }
    // Must stay declared before screen: members are built in this order, and screen is built from
    // the frontend.
    HeadlessFrontend frontend;
    ScreenDevice screen{frontend};
};

// The Runner is gone when this returns, so neither pixels nor seed carry over from one program to
// the next.
Outcome run(const std::string& source) {
    return Runner("idle:1000000").run(source);
}

TEST(ProgramRun, PrintsVariablesLoopsAndJumps) {
    const Outcome r =
        run("10 A = 2: B% = 3\n20 FOR I = 1 TO 3: PRINT I * A; : NEXT\n30 PRINT\n40 GOTO 60\n"
            "50 PRINT \"no\"\n60 PRINT B% + 1, \"x\"\n70 END\n80 PRINT \"after\"\n");
    EXPECT_EQ(r.printed, " 2  4  6 \n 4            x\n");
    EXPECT_EQ(r.end, "Ok");
}

// Each line is what PC-BASIC printed for the same PRINT statement, run once
// while this table was written; they are its answers, kept as they were.
TEST(ProgramRun, ExpressionsPrintAsPcBasicPrintsThem) {
    struct Case {
        const char* print;
        const char* pcBasic;
    };
    // Some answers are easy to take for mistakes: 2.5\1 is 3 because the operands are rounded to
    // integers before the division, -2^2 is -4 because the power binds before the sign, and 1 = 1
    // = -1 is true (-1) because it compares from left to right.
    const Case cases[] = {
        {"1/3, 2.5, -7, 1E7, 123456789", " .3333334      2.5          -7             1E+07         123456789 "},
        {"INT(-2.5); FIX(-2.5); 7 MOD -3; -7 MOD 3; 7\\2; -7\\2; 2.5\\1; 3.5\\1", "-3 -2  1 -1  3 -3  3  4 "},
        {"\"A\";\"B\",5;-5;1#/3;100000;32767+1; 2^10; 2^0.5; -2^2",
         "AB             5 -5  .3333333333333333  100000  32768  1024  1.414213 -4 "},
        {"3=3; NOT 0; 5 AND 3; 5 OR 3; 5 XOR 3; 1 < 2 AND 3 > 2; SQR(2);STR$(5);LEN(STR$(-5))",
         "-1 -1  1  7  6 -1  1.414213  5 2 "},
        {"SIN(1); COS(1); ABS(-3.5); SGN(-2); ASC(\"A\"); CHR$(66); VAL(\"  12.5x\"); LEFT$(\"HELLO\",2); "
         "RIGHT$(\"HELLO\",3); MID$(\"HELLO\",2,2)",
         " .841471  .5403023  3.5 -1  65 B 12.5 HELLOEL"},
        {"1E+20; 1.5E-10; 123456.7; 1234567.8; 0.1; 1/7#; 2/3*3; 100*1.1",
         " 1E+20  1.5E-10  123456.7  1234567.8  .1  .1428571428571429  2  110 "},
        {"10 - 3 * 2 ^ 2 / 4; (1+2)*3; 5 - -2; 1 = 1 = -1", " 7  9  7 -1 "},
    };
    for (const Case& c : cases) {
        const Outcome r = run(std::string("10 PRINT ") + c.print + "\n");
        EXPECT_EQ(r.printed, std::string(c.pcBasic) + "\n") << c.print;
        EXPECT_EQ(r.end, "Ok") << c.print;
    }
}

// RND(-3) reseeds from its argument, so .90086 does not depend on the numbers before it. RND(0)
// repeats the last number, hence the equal pair at the end.
TEST(ProgramRun, RandomNumbersFollowPcBasicsGenerator) {
    // PC-BASIC's output for the same line.
    EXPECT_EQ(run("10 RANDOMIZE 5: PRINT RND; RND; RND(-3); RND; RND(0)\n").printed,
              " 3.537536E-02  .9370679  .90086  .9045178  .9045178 \n");
}

// The message comes before the number because the item is evaluated first and printed after; the
// program then goes on with the largest single in place of the quotient.
TEST(ProgramRun, SoftErrorsPrintAndGoOn) {
    EXPECT_EQ(run("10 PRINT 1/0\n20 PRINT 1\\0\n").printed,
              "Division by zero\n 1.701412E+38 \nDivision by zero\n 1.701412E+38 \n");
}

TEST(ProgramRun, ErrorsEndTheRunInBasicsWords) {
    struct Case {
        const char* program;
        const char* end;
    };
    // The line named is that of the failing statement, so READ's 10 and not DATA's 20. DIM
    // A(2000,2000) has 2001 * 2001 elements, about 16 million bytes as singles against the default
    // limit of 4 << 20, while 1000000000 is already too large for a subscript. GOSUB 10 calls
    // itself without a RETURN until memory runs out.
    const Case cases[] = {
        {"10 X% = 40000\n", "Overflow in 10"},
        {"10 FOR I=1 TO 3\n20 NEXT J\n", "NEXT without FOR in 20"},
        {"10 RETURN\n", "RETURN without GOSUB in 10"},
        {"10 READ A, B\n20 DATA 1\n", "Out of DATA in 10"},
        {"10 GOTO 50\n", "Undefined line number in 10"},
        {"10 A$ = \"X\" + 1\n", "Type mismatch in 10"},
        {"10 DIM A(5)\n20 A(6) = 1\n", "Subscript out of range in 20"},
        {"10 PRINT CHR$(300)\n", "Illegal function call in 10"},
        {"10 PRINT \"a\"\n20 FROB 3\n", "Syntax error in 20"},
        {"10 X = 1 +\n", "Missing operand in 10"},
        {"10 A$=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"\n20 A$=A$+A$+A$+A$+A$\n",
         "String too long in 20"},
        {"10 DIM A(1000000000)\n", "Overflow in 10"},
        {"10 DIM A(2000,2000)\n", "Out of memory in 10"},
        {"10 PRINT 1: GOSUB 10\n", "Out of memory in 10"},
        {"10 OPEN \"X\" FOR OUTPUT AS 1\n", "Illegal function call in 10"},
        {"10 KILL \"X\"\n", "Illegal function call in 10"},
        {"10 SHELL \"ls\"\n", "Illegal function call in 10"},
        {"10 POKE 1, 2\n", "Illegal function call in 10"},
        {"10 SCREEN 1\n", "Illegal function call in 10"},
        {"10 STOP\n", "Break in 10"},
        // Unnumbered: the line of the file.
        {"PRINT 1\n\nX% = 99999\n", "Overflow in 3"},
        {"IF 1 THEN\n  PRINT 2\n", "Block IF without END IF in 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.program).end, c.end) << c.program;
}

TEST(ProgramRun, HostileTextsEndInAnError) {
    // Whatever nesting fits in a line is read, as PC-BASIC reads it (its
    // output); a longer line is refused whole before any of it is read.
    const std::string deep = "10 PRINT " + std::string(120, '(') + "1" + std::string(120, ')') + "\n20 PRINT " +
                             std::string(240, '-') + "1\n30 PRINT ";
    // An even count of NOT, like the even count of minus signs above, gives back the 1 it started
    // from.
    std::string nots;
    for (int i = 0; i < 60; ++i) nots += "NOT ";
    const Outcome nested = run(deep + nots + "1\n");
    EXPECT_EQ(nested.end, "Ok");
    EXPECT_EQ(nested.printed, " 1 \n 1 \n 1 \n");
    // This line is exactly 255 characters long (9 + 246) and is still read, so it ends in a
    // parser's error and not in "Line buffer overflow".
    EXPECT_EQ(run("10 PRINT " + std::string(246, '(') + "\n").end, "Missing operand in 10");
    const std::string deeper = "10 PRINT " + std::string(10000, '(') + "1" + std::string(10000, ')') + "\n";
    EXPECT_EQ(run(deeper).end, "Line buffer overflow");
    std::string binary;
    // 7919 is odd, so each run of 256 steps gives every byte value once, NUL and line ends among
    // them.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    const Outcome r = run(binary);
    EXPECT_NE(r.end, "Ok");
    const std::string ifs = "10 " + [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "IF 1 THEN ";
        return s;
    }() + "PRINT 1\n";
    EXPECT_EQ(run(ifs).end, "Line buffer overflow");
}

TEST(ProgramRun, QBasicFormWithLabelsAndBlocks) {
    // i runs from 1 to 4 through all three branches; the WHILE then lowers it to 2, and 2 / 3
    // prints as a fraction despite DEFINT. END keeps the program from falling into show a second
    // time.
    const Outcome r =
        run("DEFINT A-Z\ni = 0\nDO\n  i = i + 1\n  IF i MOD 2 = 0 THEN\n    PRINT \"even\"; i\n"
            "  ELSEIF i = 3 THEN\n    PRINT \"three\"\n  ELSE\n    PRINT \"odd\"\n  END IF\n"
            "LOOP UNTIL i >= 4\nGOSUB show\nEND\nshow:\n  WHILE i > 2: i = i - 1: WEND\n"
            "  PRINT i / 3: RETURN\n");
    EXPECT_EQ(r.printed, "odd\neven 2 \nthree\neven 4 \n .6666667 \n");
    EXPECT_EQ(r.end, "Ok");
}

TEST(ProgramRun, EscStopsAnEndlessLoop) {
    // The program has no end of its own, so only the scripted key brings the run back.
    Runner runner("idle:3 Esc");
    const Outcome r = runner.run("10 X = X + 1\n20 GOTO 10\n");
    EXPECT_EQ(r.end, "Break in 10");
    EXPECT_TRUE(r.stopped);
}

TEST(ProgramRun, InkeyReadsTheScriptsKeys) {
    Runner runner("a Right idle:10");
    const Outcome r = runner.run(
        "10 K$ = INKEY$: IF K$ = \"\" THEN 10\n20 PRINT K$;\n30 K$ = INKEY$: IF K$ = \"\" "
        "THEN 30\n40 PRINT LEN(K$); ASC(MID$(K$, 2))\n");
    // The cursor key arrives as two characters, a NUL and then code 77, hence LEN 2 and the MID$
    // from the second one.
    EXPECT_EQ(r.printed, "a 2  77 \n");
    EXPECT_EQ(r.end, "Ok");
}

TEST(ProgramRun, GetAndPutMoveAPicture) {
    Runner runner("idle:1000");
    const Outcome r = runner.run(
        "10 SCREEN 7: DEFINT A-Z: DIM S(20)\n20 LINE (0,0)-(3,2), 5, BF\n"
        "30 GET (0,0)-(3,2), S\n40 PUT (100,50), S, PSET\n50 PUT (100,50), S\n"
        "60 PUT (200, 60), S, PRESET\n");
    EXPECT_EQ(r.end, "Ok");
    // PUT without a manner is XOR, so the second PUT over the same picture gives 5 ^ 5 = 0. PRESET
    // inverts the four colour bits, which makes 5 into 10 at the picture's far corner, (200 + 3,
    // 60 + 2).
    EXPECT_EQ(runner.screen.getPixel(100, 50), 0);
    EXPECT_EQ(runner.screen.getPixel(3, 2), 5);
    EXPECT_EQ(runner.screen.getPixel(203, 62), 5 ^ 15);
}

}  // namespace
}  // namespace tessaro
