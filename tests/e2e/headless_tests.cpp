/*
 * Runs the built program through the shell and judges it from outside, by its exit status, its two
 * output streams and the files it leaves. A test writes a key script, starts the program on it,
 * then reads the screenshot back and compares single pixels with colour numbers, or compares lines
 * of text. Pictures, scripts and shape files share one directory per test, so a test that runs the
 * program several times must keep earlier files from being taken for new ones. Exit status and
 * picture size are checked before the finer details that depend on them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"
#include "tests/support/device/png_reader.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::PngFile;
using testing::readPng;
using testing::RunResult;
const auto quoted = testing::shellQuoted;

// Splits at newlines and drops them. A final newline adds no extra entry: "a\n" gives one line,
// "a\n\n" gives "a" and an empty line, and empty text gives no lines at all, so callers check the
// size before indexing.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test runs the real binary in a directory of its own.
class HeadlessBinary : public testing::BinaryTest {
protected:
    // Runs tesro2 with these arguments (already quoted where needed),
    // standard input from stdinText.
    RunResult run(const std::string& args, const std::string& stdinText = "") const {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the shell opens it. An empty stdinText still creates the file,
        // which the redirection below needs.
        std::ofstream(path("stdin"), std::ios::binary) << stdinText;
        return runShell(args + " <stdin");
    }

    // A headless run of a key script with a PNG screenshot.
    RunResult runScript(const std::string& keys, const std::string& tail = "",
                        const std::string& shot = "shot.png") const {
        const fs::path k = script(keys);
        // The tail goes into the command unquoted, so it may hold several arguments, as in "--dir
        // shapes 13". A caller whose single argument contains spaces must quote it first.
        return run("--headless --no-title --keys " + quoted(k.string()) + " --screenshot " +
                   quoted(path(shot).string()) + (tail.empty() ? "" : " " + tail));
    }
};

::testing::AssertionResult oneLine(const std::string& text) {
    // The first newline must also be the last character: "a\nb\n" has its first at 1 but ends at 3
    // and fails, as does text without a newline. The empty test comes first because back() needs
    // at least one character.
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1)
        return ::testing::AssertionFailure() << "not one line: '" << text << "'";
    return ::testing::AssertionSuccess();
}

TEST_F(HeadlessBinary, ScreenshotIsAnIndexedPngOfColourNumbers) {
    const RunResult r = runScript("");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto png = readPng(path("shot.png").string());
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(png->indexed8()) << "bit depth " << png->bitDepth << ", colour type " << png->colourType;
    ASSERT_EQ(png->width, 640);
    ASSERT_EQ(png->height, 480);
    EXPECT_EQ(png->paletteSize, 16);
    // ASSERT stops at the first bad pixel; EXPECT could report up to 640 x 480 = 307200 failures.
    for (int v : png->pixels) ASSERT_LE(v, 15);

    // The grid runs from (200, 72) to (550, 422), 350 pixels each way. Cells are 14 pixels apart,
    // which makes 25 by 25, and the middle of cell (1, 1) is 7 pixels in from the corner, at (207,
    // 79). One pixel beyond the far corner, at x = 551, is background again.
    EXPECT_EQ(png->at(200, 72), 7) << "grid corner";
    EXPECT_EQ(png->at(550, 422), 7);
    EXPECT_EQ(png->at(207, 72), 7);
    EXPECT_EQ(png->at(207, 79), 0) << "an empty cell";
    EXPECT_EQ(png->at(551, 422), 0);
    EXPECT_EQ(png->at(120, 0), 9) << "title bar border";
    EXPECT_EQ(png->at(520, 60), 9);
    EXPECT_EQ(png->at(125, 5), 1) << "title bar inside";
    EXPECT_EQ(png->at(119, 5), 0);
    EXPECT_EQ(png->at(86, 120), 14) << "preview frame";
    EXPECT_EQ(png->at(0, 300), 15) << "status panel frame";
    EXPECT_EQ(png->at(90, 348), 10);
    EXPECT_EQ(png->at(90, 444), 11);
    // Colour 7 of the standard 16 is light grey, 14 yellow.
    EXPECT_EQ(png->palette[7].red, png->palette[7].green);
    // Equal red and green would hold for black too, so the colour must also be brighter than zero.
    EXPECT_GT(png->palette[7].red, 0);
    EXPECT_GT(png->palette[14].red, png->palette[14].blue);
}

// The tail is passed as one argument, spaces included. The last two numbers are the pixel where
// the grid's top left corner is expected.
struct ModeCase {
    std::string tail;
    int width, height, palette, gridLeft, gridTop;
};

TEST_F(HeadlessBinary, ScreenshotHasTheModesOwnResolution) {
    // Grid corners follow the resolution: 100 of 320 and 200 of 640 across, and 15 percent of the
    // height down, so 480 lines give 72, 200 give 30 and 350 give 52.5, cut to 52. The row "/x 1
    // 3" expects the same picture as "13", with 256 colours: the digits in the argument count
    // together.
    const std::vector<ModeCase> cases{
        {"7", 320, 200, 16, 100, 30},
        {"13", 320, 200, 256, 100, 30},
        {"1", 320, 200, 16, 100, 30},
        {"2", 320, 200, 16, 100, 30},
        {"3", 320, 200, 16, 100, 30},
        {"4", 320, 200, 16, 100, 30},
        {"5", 320, 200, 16, 100, 30},
        {"6", 320, 200, 16, 100, 30},
        {"10", 320, 200, 16, 100, 30},
        {"11", 320, 200, 16, 100, 30},
        {"8", 640, 200, 16, 200, 30},
        {"9", 640, 350, 16, 200, 52},
        {"12", 640, 480, 16, 200, 72},
        {"0", 640, 480, 16, 200, 72},
        {"/x 1 3", 320, 200, 256, 100, 30},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode '" + c.tail + "'");
        const RunResult r = runScript("", quoted(c.tail));
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto png = readPng(path("shot.png").string());
        ASSERT_TRUE(png.has_value());
        EXPECT_TRUE(png->indexed8());
        EXPECT_EQ(png->width, c.width);
        EXPECT_EQ(png->height, c.height);
        EXPECT_EQ(png->paletteSize, c.palette);
        // The grid coordinates mean something only in a picture of the expected size; a wrong size
        // has already been reported above.
        if (png->width == c.width && png->height == c.height) {
            EXPECT_EQ(png->at(c.gridLeft, c.gridTop), 7);
            // Background directly to the left proves that the grid begins at this column and not
            // earlier.
            EXPECT_EQ(png->at(c.gridLeft - 1, c.gridTop), 0);
        }
        // Without this, a later mode that wrote no picture would be judged by the one from the
        // mode before.
        fs::remove(path("shot.png"));
    }
}

TEST_F(HeadlessBinary, SameScriptGivesTheSameBytes) {
    const std::string keys =
        "# a little of everything\n"
        "Enter Right Shift+Down idle:7 wait:12.5 Del PgDn \"ab\" Esc Left Enter 2 Home 1 idle:3\n";
    // Two names keep both pictures for the comparison; a shared name would leave just the second.
    ASSERT_EQ(runScript(keys, "", "first.png").status, 0);
    ASSERT_EQ(runScript(keys, "", "second.png").status, 0);
    const std::string first = contentsOf(path("first.png")), second = contentsOf(path("second.png"));
    // Two empty contents would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(first == second) << "the two runs wrote different files";
    const auto png = readPng(path("first.png").string());
    ASSERT_TRUE(png.has_value());
    // Cell (c, r) is sampled at its middle, x = 200 + 14(c - 1) + 7 and y = 72 + 14(r - 1) + 7.
    // Cell (2, 6) is therefore at x = 221 and y = 72 + 70 + 7 = 149.
    EXPECT_EQ(png->at(207, 79), 15) << "cell (1, 1), painted after Enter";
    EXPECT_EQ(png->at(221, 79), 15) << "cell (2, 1)";
    EXPECT_EQ(png->at(221, 149), 0) << "cell (2, 6), painted and erased again";
}

TEST_F(HeadlessBinary, ShotStepsWriteTheScreenAtTheNextPoll) {
    const RunResult r = runScript("Enter shot:during.png Right");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto during = readPng(path("during.png").string());
    const auto end = readPng(path("shot.png").string());
    ASSERT_TRUE(during.has_value());
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(during->at(207, 79), 15) << "the cell painted after Enter";
    EXPECT_EQ(during->at(221, 79), 0) << "not yet the next one";
    // The script has no second Enter, so the move to the right must itself have painted this cell.
    EXPECT_EQ(end->at(221, 79), 15);
}

TEST_F(HeadlessBinary, ExitScreenGoesToStandardOutput) {
    // The .txt ending asks for the screen as text, where the other tests get a PNG. The 90 waited
    // seconds are the 1.5 minutes expected below, padded to four characters, hence the two spaces
    // before the number.
    const RunResult r = runScript("wait:90 Esc Enter", "", "exit.txt");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], "Tessaro Ver 2.0");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "This TESRO is used  1.5 Minutes");
    for (size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;

    // The --screenshot text file holds the same screen, 25 lines.
    const auto shot = linesOf(contentsOf(path("exit.txt")));
    ASSERT_EQ(shot.size(), 25u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(shot[i], lines[i]) << i;
}

TEST_F(HeadlessBinary, TextShotAfterTheExitWritesTheExitScreen) {
    const RunResult r = runScript("wait:90 Esc Enter shot:after.txt");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(path("after.txt"))) << "the shot step after the exit was not written";
    const auto lines = linesOf(contentsOf(path("after.txt")));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Tessaro Ver 2.0");
    EXPECT_EQ(lines[3], "This TESRO is used  1.5 Minutes");
}

TEST_F(HeadlessBinary, KeysFromStandardInput) {
    // No script file here: run() puts the keys in the file fed to standard input, and "--keys -"
    // reads them from there. 6000 seconds are 100.0 minutes, five characters, so the padding seen
    // with 1.5 is gone.
    const RunResult r = run("--headless --no-title --keys -", "wait:6000 Esc Enter");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[3], "This TESRO is used 100.0 Minutes");
}

// The end of the script closes the editor as a closed window does: a close
// while "QUIT to DOS ?" is open answers it, and the editor ends through its
// exit screen. The screenshot is the screen when the script ran out.
TEST_F(HeadlessBinary, ScriptEndingInsideTheQuitQuestion) {
    const RunResult r = runScript("Esc");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    // at(0) throws when nothing was printed, which fails the test instead of reading past an empty
    // vector.
    EXPECT_EQ(linesOf(r.out).at(0), "Tessaro Ver 2.0") << "the exit screen";
    const auto png = readPng(path("shot.png").string());
    ASSERT_TRUE(png.has_value());
    // The two points lie evenly around (320, 240), the middle of the 640 x 480 screen, so together
    // they check opposite sides of a centred box.
    EXPECT_EQ(png->at(170, 192), 15) << "the question's box is on the screen";
    EXPECT_EQ(png->at(470, 288), 15);
}

// A script that runs out inside a save: every question and note still
// open is closed as the window closes it (Esc), so the save ends as it
// would there, whole or not at all, and the run ends once the editor is
// back to editing.
TEST_F(HeadlessBinary, ScriptEndingInsideASaveEndsItAsAClosedWindowWould) {
    // Ends in a space so that a case can append further keys directly.
    const std::string save = "S Enter \"rocket\" Enter ";
    struct Case {
        std::string keys;
        std::vector<std::string> files;  // in the folder afterwards
        size_t blocks;                   // in ROCKET.BAS
    };
    const std::vector<Case> cases{
        // At "File ROCKET.VGA already exists !": closed, renamed, written.
        {save + "Enter Enter", {"ROCKET.BAS", "ROCKET.VGA", "rocket0.VGA"}, 2},
        // At "Adding data ?": cancelled, the name asked again is given up.
        {save + "Enter", {"ROCKET.BAS", "ROCKET.VGA"}, 1},
        // At the name: given up.
        {"S Enter \"rock\"", {"ROCKET.BAS", "ROCKET.VGA"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Files left by the case before would already make the first save below meet an existing
        // ROCKET.VGA, and its keys would then answer other questions.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        // Lays down the files that the case's own save then collides with.
        ASSERT_EQ(runScript(save).status, 0);
        const RunResult r = runScript(c.keys);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // Skips the script, the captured output and the screenshot. Searching anywhere in the
            // name, not just at its end, also catches a leftover that carries something after .VGA
            // or .BAS.
            if (name.find(".VGA") != std::string::npos || name.find(".BAS") != std::string::npos) files.push_back(name);
        }
        // Directory order is unspecified. Sorting by bytes puts capitals before small letters, so
        // rocket0.VGA comes after ROCKET.VGA, as the expected lists have it.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
        size_t blocks = 0;
        // Counts the lines that begin with "dim image", one for each shape stored: two mean the
        // second save was added to the file, one that it left the file as it was.
        for (const std::string& line : linesOf(contentsOf(path("ROCKET.BAS"))))
            if (line.rfind("dim image", 0) == 0) ++blocks;
        EXPECT_EQ(blocks, c.blocks);
    }
}

struct BadScriptCase {
    std::string script;
    std::string where;  // "line L, column C"
};

TEST_F(HeadlessBinary, BadScriptIsRefusedBeforeAnythingRuns) {
    // Lines and columns count from 1, and the position is where the faulty step starts: Bogus
    // follows "Left " and is at column 6, and an unclosed string is reported at its opening quote.
    // A tab counts as one column, so wait:soon is at column 2, and empty and comment lines count
    // as lines.
    const std::vector<BadScriptCase> cases{
        {"Enter\nLeft Bogus\n", "line 2, column 6"},
        {"Enter \"abc", "line 1, column 7"},
        {"\"ab\ncd\"", "line 1, column 1"},
        {"# comment\n  Shift+ Up", "line 2, column 3"},
        {"Up\n\n\twait:soon", "line 3, column 2"},
        {"idle:-1", "line 1, column 1"},
        {"shot:picture.bmp", "line 1, column 1"},
        {"Ctrl+1", "line 1, column 1"},
        {"F11", "line 1, column 1"},
    };
    for (const BadScriptCase& c : cases) {
        SCOPED_TRACE("script '" + c.script + "'");
        const RunResult r = runScript(c.script);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(oneLine(r.err));
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(path("shot.png"))) << "nothing ran";
    }
}

TEST_F(HeadlessBinary, BadCommandLinesGiveOneClearLine) {
    const fs::path k = script("Esc Enter");
    const std::string keys = quoted(k.string());
    struct Case {
        std::string args, mentions;
    };
    // The key script named here exists and is valid, so what is refused is the one thing wrong in
    // the row. The unquoted "1 4" arrives as two arguments, and the message must still name mode
    // 14.
    const std::vector<Case> cases{
        {"--bogus", "--bogus"},
        {"--keys " + keys, "--headless"},
        {"--screenshot s.png", "--headless"},
        {"--headless", "--keys"},
        {"--scale 0", "--scale"},
        {"--headless --keys " + quoted(path("missing.txt").string()), "missing.txt"},
        {"--headless --no-title --keys " + keys + " 14", "14"},
        {"--headless --no-title --keys " + keys + " 99999", "99999"},
        {"--headless --no-title --keys " + keys + " 1 4", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(oneLine(r.err));
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Help, the version and the old switches print and end without a window:
// with no display at all they still work. A switch wins over any mode.
TEST_F(HeadlessBinary, TextAnswersNeedNoDisplay) {
    struct Case {
        std::string args, mentions;
    };
    // Modes 14 and 99999 are refused when given alone, so those rows show that the switch is
    // answered before the mode is judged.
    const std::vector<Case> cases{
        {"--help", "--headless"},
        {"-h", "--headless"},
        {"12 -h", "--headless"},
        {"--version", "Ver 2.0"},
        {"/?", "Parameters list"},
        {"/K 14", "Keys list"},
        {"/a 99999", "Program message: "},
        {"--scale 2 /h", "Parameters list"},
    };
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // The program inherits the environment of the test process, so removing both variables there
    // takes the display away from these runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
    }
    EXPECT_TRUE(oneLine(run("--version").out));
    EXPECT_EQ(run("-h").out, run("--help").out);
}

// Output that cannot be written is an error, not a silent success.
TEST_F(HeadlessBinary, WriteErrorsOnStandardOutputFail) {
    for (const std::string args : {"--help", "--version", "/?"}) {
        SCOPED_TRACE(args);
        // Built by hand because standard output must go to /dev/full, where writing fails as on a
        // full disk. The message is caught in a file.
        const std::string command =
            quoted(TESRO2_BINARY) + " " + args + " >/dev/full 2>" + quoted(path("err").string());
        const int raw = std::system(command.c_str());
        // system() gives -1 when it could not start a child, and otherwise a wait status, from
        // which WEXITSTATUS may be taken only after WIFEXITED holds.
        ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(contentsOf(path("err")).find("standard output"), std::string::npos);
    }
}

// Without --no-title the title plays first: a shot at its first poll shows
// it, and its Enter leads on to the editing view.
TEST_F(HeadlessBinary, TheTitlePlaysUntilEnter) {
    // The first Enter ends the title and the second reaches the editor, where it paints cell (1,
    // 1). The closing 13 asks for the editing mode.
    const RunResult r = run("--headless --keys " + quoted(script("shot:title.png idle:20 x Enter Enter").string()) +
                            " --screenshot shot.png 13");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto title = readPng(path("title.png").string());
    const auto editing = readPng(path("shot.png").string());
    ASSERT_TRUE(title.has_value());
    ASSERT_TRUE(editing.has_value());
    EXPECT_EQ(title->width, 640) << "the title is in mode 12 whatever the editing mode";
    EXPECT_EQ(title->at(105, 190), 2) << "the filled T";
    EXPECT_EQ(title->at(65, 75), 10) << "its outline";
    EXPECT_EQ(title->at(500, 240), 15) << "the version";
    EXPECT_EQ(editing->width, 320) << "editing in mode 13";
    EXPECT_EQ(editing->at(100, 30), 7) << "the grid";
    EXPECT_EQ(editing->at(101, 31), 15) << "cell (1, 1) painted by the Enter after the title's";
}

// Shapes are saved in the folder --dir names, and loaded from it again.
TEST_F(HeadlessBinary, ShapeFilesGoToTheDirectoryGiven) {
    fs::create_directory(path("shapes"));
    const RunResult saved = run("--headless --no-title --dir shapes --keys " +
                                quoted(script("Enter Right S Enter \"rocket\" Enter").string()));
    ASSERT_TRUE(saved.exited);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(fs::exists(path("shapes/ROCKET.BAS")));
    EXPECT_EQ(fs::file_size(path("shapes/ROCKET.VGA")), 672u);
    EXPECT_FALSE(fs::exists(path("ROCKET.VGA")));
    // A new process, so the shape can come only from the file. It starts in mode 13, 320 pixels
    // wide, which makes the switch to the file's mode visible in the width.
    const RunResult loaded = runScript("L Enter \"rocket\" Enter", "--dir shapes 13");
    ASSERT_TRUE(loaded.exited);
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    const auto png = readPng(path("shot.png").string());
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 640) << "the load switched to the file's mode 12";
}

// A real write failure, past the size limit of the process (1 or 2 KiB, as the shell counts): the
// save of an 80 x 80 shape fails and leaves nothing behind; editing goes on
// after the error box, and a small shape saves afterwards.
TEST_F(HeadlessBinary, FullDiskWhileSavingLeavesNoFile) {
    // The first line saves the shape too large for the limit, and its Space answers the error box;
    // otherwise the following G would meet the box and not the editor.
    const fs::path keys = script(
        "G Enter \"80\" Enter \"80\" Enter  S Enter \"big\" Enter  Space "
        "G Enter \"10\" Enter \"10\" Enter  S Enter \"small\" Enter");
    // The parentheses keep the limit in a subshell. The cd comes first so that the saved files and
    // both captures land in the test's directory, and timeout turns a hang into a failing status
    // after 60 seconds.
    const std::string command = "cd " + quoted(dir_.string()) + " && (ulimit -f 2; timeout 60 " +
                                quoted(TESRO2_BINARY) + " --headless --no-title --keys " + quoted(keys.string()) +
                                ") >stdout 2>stderr";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    // Writing past the limit raises SIGXFSZ, which ends a process by default, so status 0 also
    // means that the program outlived it.
    EXPECT_EQ(WEXITSTATUS(raw), 0) << contentsOf(path("stderr"));
    EXPECT_FALSE(fs::exists(path("BIG.BAS")));
    EXPECT_FALSE(fs::exists(path("BIG.VGA")));
    // 2 x 190 = 380 bytes, below the limit in either unit, so this save has room to succeed.
    EXPECT_EQ(fs::file_size(path("SMALL.VGA")), 2u * (186 + 4));
    // A failed save must not leave a partly written temporary file behind either.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace tessaro
