#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"
#include "tests/support/expected_text.h"

namespace tessaro {
namespace {

using testing::RunResult;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Code points of a UTF-8 line.
size_t widthOf(const std::string& line) {
    size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

const std::string kRule = "──────────────────────────────";

enum class Shown { Usage, About, KeysList };

// Which screen the output is, told by what only that screen writes.
::testing::AssertionResult isScreen(const std::string& out, Shown screen) {
    const std::vector<std::string> lines = linesOf(out);
    if (lines.empty()) return ::testing::AssertionFailure() << "no output";
    switch (screen) {
    case Shown::Usage:
        if (lines.size() == 18 && lines[0] == kRule && lines[6] == "Parameters list :" &&
            lines[17] == "      13 : 320 x 200, 256 colors")
            return ::testing::AssertionSuccess();
        break;
    case Shown::About:
        if (lines.size() == 22 && lines[0] == kRule && lines[21].rfind("Program message: ", 0) == 0 &&
            lines[21].size() > 17)
            return ::testing::AssertionSuccess();
        break;
    case Shown::KeysList:
        if (lines.size() == 37 &&
            lines[1] == "│ Keys list │ Description                                                   │")
            return ::testing::AssertionSuccess();
        break;
    }
    return ::testing::AssertionFailure() << "another output:\n" << out;
}

class InfoScreenBinary : public testing::BinaryTest {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    // Standard input and output are no terminal here: the keys list comes whole.
    RunResult run(const std::string& args) const { return runShell(args + " </dev/null"); }
};

// The switch decides the screen, in either case, anywhere and inside longer
// words, over any mode; no window opens, no display is needed.
TEST_F(InfoScreenBinary, TheSwitchChoosesTheScreen) {
    struct Case {
        std::string args;
        Shown screen;
    };
    const std::vector<Case> cases{
        {"/h", Shown::Usage},
        {"/H", Shown::Usage},
        {"'/?'", Shown::Usage},
        {"/a /k /?", Shown::Usage},
        {"--scale 2 /h", Shown::Usage},
        {"/a", Shown::About},
        {"/A /K", Shown::About},
        {"/ABC", Shown::About},
        {"/a 99999", Shown::About},
        {"/k", Shown::KeysList},
        {"12/K", Shown::KeysList},
        {"/K 14", Shown::KeysList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(isScreen(r.out, c.screen));
    }
}

// Off a terminal the keys list is written whole, with the box and the arrows
// as Unicode, and the program waits for nothing.
TEST_F(InfoScreenBinary, KeysListPipedIsWrittenWhole) {
    const RunResult r = runShell("/k </dev/null | cat");
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 37u) << r.out;
    const std::string box = "───────────┴───────────────────────────────────────────────────────────────";
    EXPECT_EQ(lines.front(), "┌───────────┬───────────────────────────────────────────────────────────────┐");
    EXPECT_EQ(lines.back(), "└" + box + "┘");
    EXPECT_EQ(lines[3], "│ 1..3      │ Change buffer. TESRO supports 3 buffers while you're editting.│");
    EXPECT_EQ(lines[8], "│           │ the image press ↓, →, ↑ or ← key. Press Enter or Esc to leave │");
    for (const std::string& line : lines) EXPECT_EQ(widthOf(line), 77u) << line;
    EXPECT_EQ(r.out.find("Press up/down"), std::string::npos) << "nothing to press";
}

// --help is the usage screen followed by the long options.
TEST_F(InfoScreenBinary, HelpIsTheUsageScreenAndTheLongOptions) {
    const RunResult help = run("--help");
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0) << help.err;
    const RunResult usage = run("/?");
    ASSERT_EQ(help.out.substr(0, usage.out.size()), usage.out);
    const std::string rest = help.out.substr(usage.out.size());
    EXPECT_EQ(rest.substr(0, 32), "\nusage: tesro2 [options] [mode]\n");
    for (const std::string option : {"--headless", "--keys FILE", "--scale N", "--version", "-h, --help"})
        EXPECT_NE(rest.find(option), std::string::npos) << option;
    EXPECT_EQ(run("-h").out, help.out);
    EXPECT_EQ(run("/h -h").out, help.out);
}

// What the switches and --help print, held to the reviewed texts byte for
// byte.
TEST_F(InfoScreenBinary, PrintedTextsAreTheReviewedOnes) {
    struct Case {
        std::string args, expected;
    };
    const std::vector<Case> cases{
        {"/?", "usage.txt"},
        {"--help", "help.txt"},
        {"/k", "keys_list.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, testing::expectedText(c.expected));
    }
}

// A mode that is no mode is refused before any window, in one short line that
// quotes the digits cut however many were typed.
TEST_F(InfoScreenBinary, UnsupportedModesAreRefusedInOneShortLine) {
    const std::string manyDigits(100000, '9');
    struct Case {
        std::string args, mentions;
    };
    const std::vector<Case> cases{
        {"14", "screen mode '14' is not supported"},
        {"1 4 x", "screen mode '14' is not supported"},
        {manyDigits, "screen mode '" + manyDigits.substr(0, 40) + "...' is not supported"},
        {"--headless --keys - " + manyDigits, "screen mode '9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 40));
        const RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(linesOf(r.err).size(), 1u);
        EXPECT_LT(r.err.size(), 200u);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err.substr(0, 200);
    }
}

// A screen that could not be written is an error, whichever it is.
TEST_F(InfoScreenBinary, WriteErrorsFail) {
    for (const std::string args : {"/a", "/k", "--help"}) {
        SCOPED_TRACE(args);
        const std::string command = testing::shellQuoted(TESRO2_BINARY) + " " + args + " </dev/null >/dev/full 2>" +
                                    testing::shellQuoted(path("err").string());
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(testing::contentsOf(path("err")).find("cannot write to standard output"), std::string::npos);
    }
}

}  // namespace
}  // namespace tessaro
