/*
 * Exercises the front end with string streams and pipes, so that no real terminal is needed.
 * Nearly every case passes false for inPlace, which leaves the keyboard settings alone and lets
 * the whole output be compared as plain text without cursor sequences. The one case that asks for
 * raw mode expects the constructor to throw.
 */
#include "device/terminal/terminal_frontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "device/keys.h"
#include "device/screen_device.h"

namespace tessaro {
namespace {

// The text screen written out once as lines: every row up to the cursor and
// every row below it that holds text, trailing blanks dropped, code page 437
// as UTF-8.
TEST(TerminalFrontend, WritesTheTextScreenAsLines) {
    std::ostringstream out;
    TerminalFrontend frontend(out, -1, false);
    ScreenDevice screen(frontend);
    frontend.attach(screen.textScreen());
    screen.setMode(0);
    screen.printText("\xC4\xC4 Tessaro   ");
    screen.printText("");
    screen.printText("x\x18\x19\x82", false);
    screen.setTextCursor(5, 3);
    screen.printText("row five");
    // Moving the cursor back above row 5 makes the output depend on the search for text below it;
    // row 4 must still come out as an empty line.
    screen.setTextCursor(3, 1);
    EXPECT_EQ(out.str(), "") << "nothing is written before the end";
    frontend.finish();
    EXPECT_EQ(out.str(), "── Tessaro\n\nx↑↓é\n\n  row five\n");
}

TEST(TerminalFrontend, PrintsLinesOfCodePage437) {
    std::ostringstream out;
    TerminalFrontend frontend(out, -1, false);
    frontend.printLines({"\xDA\xC4\xBF", "", "\xB3 a \xB3"});
    EXPECT_EQ(out.str(), "┌─┐\n\n│ a │\n");
    // The explicit length keeps the NUL and the b; from the literal alone the string would end
    // after the a.
    EXPECT_EQ(utf8FromCp437(std::string("a\0b", 3)), "a b");
}

// Keys from a pipe, decoded; once the input ends every poll is Esc, a
// close.
TEST(TerminalFrontend, KeysFromTheInputUntilItEnds) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string bytes = "\x1b[Bq\r";
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::ostringstream out;
    TerminalFrontend frontend(out, fds[0], false);
    Framebuffer fb;
    // All five bytes are in the pipe already, so the three of the arrow sequence are read without
    // a timeout and give one key.
    EXPECT_EQ(frontend.pollInput(fb).key, extendedKey(kScanDown));
    EXPECT_FALSE(frontend.keyWasClose());
    EXPECT_EQ(frontend.pollInput(fb).key, "q");
    EXPECT_EQ(frontend.pollInput(fb).key, ordinaryKey(kKeyEnter));
    // The write end is still open, so this poll waits out kPollWaitMs and returns an empty key;
    // closing that end is what turns the next read into the end of input.
    EXPECT_EQ(frontend.pollInput(fb).key, "") << "nothing waits yet";
    ::close(fds[1]);
    // The second round checks that the close persists after it has been reported once.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frontend.pollInput(fb).key, ordinaryKey(kKeyEsc));
        EXPECT_TRUE(frontend.keyWasClose());
    }
    ::close(fds[0]);

    TerminalFrontend noKeyboard(out, -1, false);
    EXPECT_EQ(noKeyboard.pollInput(fb).key, ordinaryKey(kKeyEsc));
    EXPECT_TRUE(noKeyboard.keyWasClose());
    EXPECT_EQ(out.str(), "") << "nothing drawn when not in place";
}

TEST(TerminalFrontend, InPlaceNeedsATerminalOnBothSides) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_FALSE(redrawsInPlace(fds[0], fds[1]));
    ::close(fds[0]);
    ::close(fds[1]);
    std::ostringstream out;
    // Reading the settings of descriptor -1 fails before any handler is installed, so the throw
    // leaves no state behind.
    EXPECT_THROW(TerminalFrontend(out, -1, true), std::runtime_error) << "no terminal to make raw";
}

TEST(TerminalFrontend, ClockIsTheTimeOfDay) {
    std::ostringstream out;
    TerminalFrontend frontend(out, -1, false);
    const double s = frontend.secondsToday();
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 86400);
}

}  // namespace
}  // namespace tessaro
