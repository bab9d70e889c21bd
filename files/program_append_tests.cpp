// The two forms of the program file and how a block is added to one that
// exists: numbered lines after a numbered file's own, unnumbered after an
// unnumbered one, the end-of-file mark left behind the new lines, and the
// files refused with a message, left as they were: other kinds of file,
// and files whose screen takes another layout of arrays.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "files/line_numbers.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/error_box_picture.h"
#include "tests/support/program_text.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::linesOf;
using testing::Listing;
using testing::Picture;
using testing::ScriptedEditor;
using testing::TempDir;

constexpr Rect kMessageBox = testing::kModeTwelveMessageBox;
using testing::errorBox;

// Saves one painted shape as ship in the mode, in the form, with the files
// of dir; the keys after the name answer what the save asks.
struct Saver {
    Saver(const TempDir& dir, int mode, ProgramForm form, const std::string& answers)
        : e("S Enter \"ship\" Enter " + answers) {
        e.ed.keepFilesIn(dir.path());
        e.ed.programForm = form;
        e.open(static_cast<int16_t>(mode));
        for (int x = 1; x <= 25; ++x)
            for (int y = 1; y <= 25; ++y) e.ed.buffers->cell(1, x, y) = static_cast<int16_t>((x * y) % 7);
        restartEditing(e.ed);
        // The last error box of mode 12 seen.
        e.frontend.onPoll = [this](const Framebuffer& fb) {
            if (fb.width() == 640 && fb.at(115, 220) == 4 && fb.at(110, 216) == 12) errorShown = e.picture();
        };
        e.loop();
    }
    ScriptedEditor e;
    Picture errorShown;
};

// The numbered form is the default form's lines, every one but the empty
// ones numbered in tens: nothing else changes, for a new file and for one
// added to it.
TEST(ProgramForms, TheNumberedFormIsTheDefaultFormNumberedInTens) {
    for (const int mode : {7, 13}) {
        SCOPED_TRACE(mode);
        TempDir plain, numbered;
        Saver(plain, mode, ProgramForm::Unnumbered, "");
        Saver(numbered, mode, ProgramForm::Numbered, "");
        const std::vector<std::string> expected = linesOf(testing::listing(plain.path()).at("SHIP.BAS"));
        const std::vector<std::string> lines = linesOf(testing::listing(numbered.path()).at("SHIP.BAS"));
        EXPECT_EQ(lines.front(), "10 Rem The Tessaro Version 2.0");
        EXPECT_EQ(lines[1], mode == 7 ? "20 defint a-z:screen  7" : "20 defint a-z:screen  13");
        EXPECT_EQ(lines, numberedLines(expected, {10, 10}));
        EXPECT_EQ(testing::listing(numbered.path()).at("SHIP.VGA"), testing::listing(plain.path()).at("SHIP.VGA"));
    }
}

// The lines added follow the file's own form, whichever form was chosen;
// an end-of-file mark is left behind them and a last line without its end
// gets one.
TEST(ProgramAppend, TheFileDecidesTheFormOfTheLinesAdded) {
    struct Case {
        std::string file;
        ProgramForm form;
        std::string kept;        // the file's bytes that stay before the block
        std::string firstAdded;  // the block's first line
    };
    const std::vector<Case> cases{
        {"10 SCREEN 7\r\n3870 PRINT\r\n",
         ProgramForm::Unnumbered,
         "10 SCREEN 7\r\n3870 PRINT\r\n",
         "3880 dim image1( 332)"},
        {"10 SCREEN 7\r\n3875 PRINT\r\n",
         ProgramForm::Numbered,
         "10 SCREEN 7\r\n3875 PRINT\r\n",
         "3880 dim image1( 332)"},
        {"10 SCREEN 7\r\n20 END\r\n\x1a", ProgramForm::Numbered, "10 SCREEN 7\r\n20 END\r\n", "30 dim image1( 332)"},
        {"  10 SCREEN 7\r\n\r\n 20 END",
         ProgramForm::Numbered,
         "  10 SCREEN 7\r\n\r\n 20 END\r\n",
         "30 dim image1( 332)"},
        {std::string("10 SCREEN 7\n20 END\n\x1a\x1a\r\n\0\0", 26),
         ProgramForm::Numbered,
         "10 SCREEN 7\n20 END\n",
         "30 dim image1( 332)"},
        {"screen 7\r\n\x1a", ProgramForm::Numbered, "screen 7\r\n", ""},
        {"screen 7\r\n10 PRINT\r\n", ProgramForm::Numbered, "screen 7\r\n10 PRINT\r\n", ""},
        {"screen 7\r\nend", ProgramForm::Unnumbered, "screen 7\r\nend", ""},
        {"10 SCREEN 7\r\n65000 END\r\n",
         ProgramForm::Numbered,
         "10 SCREEN 7\r\n65000 END\r\n",
         "65010 dim image1( 332)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        testing::make(dir.path(), {{"SHIP.BAS", c.file}});
        Saver save(dir, 7, c.form, "Space Enter");
        const std::string written = testing::listing(dir.path()).at("SHIP.BAS");
        ASSERT_EQ(written.substr(0, c.kept.size()), c.kept);
        const std::vector<std::string> added = linesOf(written.substr(c.kept.size()));
        EXPECT_EQ(added.front(), c.firstAdded);
        EXPECT_EQ(written.find('\x1a'), std::string::npos);
        EXPECT_TRUE(written.ends_with("\r\n"));
        const bool numbered = !c.firstAdded.empty();
        for (size_t i = 0; i + 1 < added.size(); ++i) {
            if (numbered) {
                EXPECT_GT(added[i].find_first_not_of("0123456789"), 0u) << added[i];
            } else if (i > 0) {
                EXPECT_NE(added[i].find_first_of("0123456789"), 0u) << added[i];
            }
        }
        EXPECT_EQ(testing::listing(dir.path()).count("SHIP.VGA"), 1u);
    }
}

// DATA lines that alone take 61 KB of GW-BASIC, numbered after line 10 or not.
std::string manyDataLines(bool numbered) {
    std::string text;
    for (int i = 0; i < 900; ++i) {
        if (numbered) text += std::to_string(20 + 10 * i) + " ";
        text += "data -32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768\r\n";
    }
    return text;
}

// A file the block cannot go into is refused with the reason and left as it
// was, and nothing else is written.
TEST(ProgramAppend, FilesThatCannotTakeTheBlockAreRefusedAndKept) {
    struct Case {
        std::string file;
        int mode;
        std::string message;  // shown in mode 12 only
    };
    const std::string tokenised("\xff\x0e\x12\x0a\x00\x99\x20\x22Hi\x22\x00\x00\x00\x1a", 15);
    const std::vector<Case> cases{
        {tokenised, 12, "File SHIP.BAS is not text !"},
        {"\xfe\x01\x02\x03", 12, "File SHIP.BAS is not text !"},
        {std::string("10 SCREEN 12\r\n20 PRINT\0\r\n", 25), 12, "File SHIP.BAS is not text !"},
        {"10 SCREEN 12\r\n\x1a"
         "30 PRINT \"hidden\"\r\n",
         12,
         "File SHIP.BAS is not text !"},
        {"10 SCREEN 12\r\n20 " + std::string(70000, 'x') + "\r\n", 12, "File SHIP.BAS is not text !"},
        {"defint a-z:screen  13\r\n", 12, "File SHIP.BAS: not 16 colours !"},
        {"screen 1\r\n", 12, "File SHIP.BAS: not 16 colours !"},
        {"10 SCREEN 2\r\n", 12, "File SHIP.BAS: not 16 colours !"},
        {"Rem no screen here\r\nprint 1\r\n", 12, "File SHIP.BAS has no SCREEN !"},
        {"10 SCREEN 12\r\n65520 END\r\n", 12, "File SHIP.BAS is out of numbers !"},
        {"10 SCREEN 12\r\n" + manyDataLines(true), 12, "File SHIP.BAS fills GW-BASIC !"},
        {"defint a-z:screen  7\r\n", 13, ""},
        {"defint a-z:screen  12\r\n", 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " " + c.file.substr(0, 20));
        TempDir dir;
        testing::make(dir.path(), {{"SHIP.BAS", c.file}});
        // Exists, Adding data ? Ok, the refusal; the name asked again is given up.
        Saver save(dir, c.mode, ProgramForm::Unnumbered, "Space Enter Space");
        EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHIP.BAS", c.file}}));
        if (!c.message.empty()) {
            EXPECT_TRUE(testing::sameIn(save.errorShown, errorBox(c.message), kMessageBox));
        }
    }
}

// A file far larger than any program (here a sparse one of 5 MB) is
// refused before it is read, and left as it was.
TEST(ProgramAppend, AFileFarLargerThanAnyProgramIsRefusedUnread) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", "screen 12\r\n"}});
    std::filesystem::resize_file(dir.path() / "SHIP.BAS", 5 * 1024 * 1024);
    Saver save(dir, 12, ProgramForm::Unnumbered, "Space Enter Space");
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "SHIP.BAS"), 5u * 1024 * 1024);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "SHIP.VGA"));
    EXPECT_TRUE(testing::sameIn(save.errorShown, errorBox("File SHIP.BAS is too large !"), kMessageBox));
}

// GW-BASIC's memory bounds only what is numbered: an unnumbered file is for
// BASICs of other rules, and takes the block whatever its size.
TEST(ProgramAppend, OnlyNumberedFilesKeepToGwBasicsMemory) {
    TempDir dir;
    const std::string file = "SCREEN 12\r\n" + manyDataLines(false);
    testing::make(dir.path(), {{"SHIP.BAS", file}});
    Saver save(dir, 12, ProgramForm::Numbered, "Space Enter");
    EXPECT_TRUE(testing::listing(dir.path()).at("SHIP.BAS").starts_with(file + "\r\ndim image1( 332)\r\n"));
}

// Three frames of 80 x 80 colours take more than GW-BASIC holds: the save
// says so before it writes anything, and asks for no other name.
TEST(ProgramForms, AnAnimationTooBigForGwBasicIsNotWritten) {
    TempDir dir;
    ScriptedEditor e("M Enter \"anim\" Enter Space");
    e.ed.keepFilesIn(dir.path());
    e.ed.programForm = ProgramForm::Numbered;
    e.ed.state.gridCols = e.ed.state.gridRows = 80;
    e.open(12);
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y) e.ed.buffers->cell(b, x, y) = static_cast<int16_t>(1 + (x * 7 + y * b) % 15);
    restartEditing(e.ed);
    Picture shown;
    e.frontend.onPoll = [&](const Framebuffer& fb) {
        if (fb.at(115, 220) == 4 && fb.at(110, 216) == 12) shown = e.picture();
    };
    e.loop();
    EXPECT_TRUE(testing::listing(dir.path()).empty());
    EXPECT_TRUE(testing::sameIn(shown, errorBox("Too big for GW-BASIC !"), kMessageBox));
}

TEST(LineNumbers, TensFromTheNextTenOrSmallerStepsNearTheEnd) {
    EXPECT_EQ(numberingAfter(0, 40), (LineNumbering{10, 10}));
    EXPECT_EQ(numberingAfter(3870, 1), (LineNumbering{3880, 10}));
    EXPECT_EQ(numberingAfter(3875, 1), (LineNumbering{3880, 10}));
    EXPECT_EQ(numberingAfter(65519, 2), (LineNumbering{65520, 5}));
    EXPECT_EQ(numberingAfter(65520, 2), (LineNumbering{65522, 2}));
    EXPECT_EQ(numberingAfter(65527, 2), (LineNumbering{65528, 1}));
    EXPECT_EQ(numberingAfter(65528, 2), std::nullopt);
    EXPECT_EQ(numberingAfter(65529, 1), std::nullopt);
    EXPECT_EQ(numberedLines({"a", "", "b"}, {30, 5}), (std::vector<std::string>{"30 a", "35 b"}));
}

}  // namespace
}  // namespace tessaro
