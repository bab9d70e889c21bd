// tesro2 --run PROG.BAS on the headless device: what the program printed
// and its end line on standard output, the screen it left as the
// screenshot, Esc and a used-up script stopping it, and the files and
// options it refuses with their statuses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "device/bitmap_font.h"
#include "tests/support/binary_run.h"
#include "tests/support/device/png_reader.h"

namespace tessaro {
namespace {

using testing::shellQuoted;

class RunOption : public testing::BinaryTest {
protected:
    void program(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(RunOption, PrintsWhatTheProgramPrintedThenItsEndAndShootsTheScreenItLeft) {
    program("DRAW.BAS", "10 SCREEN 12\r\n20 LINE (100, 50)-(300, 200), 4, BF\r\n30 PRINT \"hello\"\r\n40 READ A\r\n");
    const testing::RunResult r = runShell("--headless --run DRAW.BAS --screenshot shot.png");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hello\nOut of DATA in 40\n");
    EXPECT_EQ(r.err, "");
    const auto shot = testing::readPng(path("shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->at(200, 100), 4);
    // The screen before the end line: the last text row is as the program left it.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(shot->at(x, 470), 0) << x;
}

TEST_F(RunOption, AnEndWithoutPrintingIsOkOnItsOwnLine) {
    program("END.BAS", "10 SCREEN 7\n20 LINE (1, 1)-(5, 5), 2, BF\n30 END\n");
    const testing::RunResult r = runShell("--headless --run END.BAS --screenshot shot.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Ok\n");
    const auto shot = testing::readPng(path("shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 320) << "the program's screen";
    EXPECT_EQ(shot->at(3, 3), 2);
}

// A program that sets no screen prints on the text screen, as BASIC starts,
// whatever mode the command line gives.
TEST_F(RunOption, AProgramWithoutScreenPrintsOnTheTextScreen) {
    program("TEXT.BAS", "PRINT \"one\";\nPRINT \"two\"\nPRINT 3\n");
    const testing::RunResult r = runShell("--headless --run TEXT.BAS 13 --screenshot shot.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "onetwo\n 3 \nOk\n");
    const std::string text = testing::contentsOf(path("shot.txt"));
    EXPECT_EQ(text.substr(0, 10), "onetwo\n 3\n") << text;
}

// Its PNG screenshot is the text screen as the window shows it while the
// program runs: 80 x 25 cells of 8 x 16 pixels, each character the device
// font's glyph in the colour it was printed in, on colour 0.
TEST_F(RunOption, TheTextScreensScreenshotHoldsThePrintedGlyphsAtTheirCells) {
    program("TEXT.BAS", "PRINT \"Hi\"\nCOLOR 14\nLOCATE 25, 79: PRINT \"Z!\";\n");
    const testing::RunResult r = runShell("--headless --run TEXT.BAS --screenshot shot.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Hi\nZ!\nOk\n");
    const auto shot = testing::readPng(path("shot.png").string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 400);
    struct Cell {
        int row, column;
        unsigned char ch;
        int colour;
    };
    for (const Cell c : {Cell{1, 1, 'H', 7}, {1, 2, 'i', 7}, {1, 3, ' ', 0}, {25, 79, 'Z', 14}, {25, 80, '!', 14}}) {
        const auto glyph = bitmapGlyph(c.ch, 16);
        for (int y = 0; y < 16; ++y) {
            for (int b = 0; b < 8; ++b) {
                const int want = (glyph[y] & (0x80 >> b)) ? c.colour : 0;
                ASSERT_EQ(shot->at((c.column - 1) * 8 + b, (c.row - 1) * 16 + y), want)
                    << c.ch << " at row " << c.row << ", column " << c.column;
            }
        }
    }
}

// In a program without line numbers the N of "in N" is the line's number in
// the file, counting from 1.
TEST_F(RunOption, AnUnnumberedProgramsErrorNamesItsLineInTheFile) {
    program("PUPIL.BAS", "' a pupil's program\r\nPRINT 1\r\nREAD A\r\n");
    const testing::RunResult r = runShell("--headless --run PUPIL.BAS");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, " 1 \nOut of DATA in 3\n");
}

// The script's keys reach INKEY$ in order (an extended key as NUL and its
// scan code), and its wait steps move TIMER from 10:00:00.
TEST_F(RunOption, TheScriptsKeysReachInkeyAndItsWaitsMoveTimer) {
    program("KEYS.BAS",
            "10 K$ = INKEY$: IF K$ = \"\" THEN 10\n20 PRINT ASC(K$); LEN(K$)\n30 N = N + 1: IF N < 3 THEN 10\n"
            "40 PRINT TIMER\n");
    script("a Up wait:2.5 \"b\"");
    const testing::RunResult r = runShell("--headless --run KEYS.BAS --keys keys.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, " 97  1 \n 0  2 \n 98  1 \n 36002.5 \nOk\n");
}

// Esc in the script stops a program that never ends, and so does a script
// used up (as a window's close does), or none at all; each is a run that
// ended, status 0.
TEST_F(RunOption, EscOrTheScriptsEndStopsAnEndlessProgram) {
    program("LOOP.BAS", "10 X = X + 1\n20 GOTO 10\n");
    for (const std::string keys : {"--keys esc.txt", "--keys waits.txt", ""}) {
        SCOPED_TRACE(keys);
        script("wait:1 wait:1 Esc", "esc.txt");
        script("wait:5 wait:5", "waits.txt");
        const testing::RunResult r = runShell("--headless --run LOOP.BAS " + keys);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == "Break in 10\n" || r.out == "Break in 20\n") << r.out;
    }
}

TEST_F(RunOption, RefusesFilesThatAreNoProgramWithStatusOne) {
    std::filesystem::create_directory(path("FOLDER.BAS"));
    program("BINARY.BAS", std::string("\xFF\x10\x00\x01", 4));
    program("LARGE.BAS", std::string(4 * 1024 * 1024 + 1, ' '));
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{{"MISSING.BAS", "no such file"},
                                           {"FOLDER.BAS", "is a folder"},
                                           {"BINARY.BAS", "is not a program text"},
                                           {"LARGE.BAS", "larger than the 4 MB"}}) {
        SCOPED_TRACE(c.file);
        const testing::RunResult r = runShell(std::string("--headless --run ") + c.file);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(RunOption, RefusesABadScriptAndOptionsThatDoNotGoWithIt) {
    program("END.BAS", "10 END\n");
    script("Frobnicate");
    EXPECT_EQ(runShell("--headless --run END.BAS --keys keys.txt").status, 2);
    for (const std::string args : {"--headless --run END.BAS --dir .",
                                   "--headless --run END.BAS --documents",
                                   "--run END.BAS --export A a.png",
                                   "--headless --run",
                                   "--run="}) {
        SCOPED_TRACE(args);
        const testing::RunResult r = runShell(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--run"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace tessaro
