#include "screens/about_screen.h"
#include "screens/usage_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "tests/support/expected_text.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::RecordingFrontend;
using testing::ScriptedEditor;

std::string utf8(const std::string& cp437) {
    std::string out;
    for (unsigned char ch : cp437) appendUtf8(out, cp437ToUnicode(ch));
    return out;
}

// The text screen's rows 1 to last as UTF-8.
std::vector<std::string> textRows(const ScreenDevice& screen, int last) {
    std::vector<std::string> rows;
    for (int r = 1; r <= last; ++r) rows.push_back(screen.textScreen().lineUtf8(r));
    return rows;
}

// The usage screen as `tesro2 /?` prints it, whose first five lines are the
// header block that the about screen starts with too.
std::vector<std::string> expectedUsage() {
    return testing::textLines(testing::expectedText("usage.txt"));
}

std::vector<std::string> header() {
    const std::vector<std::string> usage = expectedUsage();
    return {usage.begin(), usage.begin() + 5};
}

TEST(UsageScreen, HeaderBlockParametersAndModes) {
    ScriptedEditor e;
    e.screen.setMode(0);
    e.screen.printText("left from before");
    showUsage(e.screen);
    // The text screen keeps trailing blanks; its UTF-8 rows drop them.
    const std::vector<std::string> expected = expectedUsage();
    ASSERT_EQ(expected.size(), 18u);
    EXPECT_EQ(textRows(e.screen, 18), expected);
    EXPECT_EQ(e.screen.textScreen().cell(7, 18).ch, ' ') << "the blank after \"Parameters list :\"";
    EXPECT_EQ(e.screen.textScreen().cursorRow(), 19);
    EXPECT_EQ(e.screen.textScreen().usedRows(), 18);
}

// The exit screen's credit line names the header block's authors and their
// contact, in one line.
TEST(UsageScreen, CreditLineIsTheExitScreens) {
    ScriptedEditor e("Esc Enter");
    ASSERT_TRUE(e.run());
    EXPECT_EQ(e.textLine(2), header()[2] + ". " + header()[3]);
}

// A front end whose clock stands where the test puts it.
struct ClockFrontend : RecordingFrontend {
    double now = 0;
    double secondsToday() override { return now; }
};

struct AboutRun {
    std::string messageRow;  // row 22, after "Program message: "
    int cursorRow, cursorColumn;
    std::vector<std::string> rows;
};

AboutRun aboutAt(double seconds) {
    ClockFrontend frontend;
    frontend.now = seconds;
    ScreenDevice screen(frontend);
    screen.setMode(0);
    showAbout(screen);
    const TextScreen& text = screen.textScreen();
    AboutRun run{text.lineUtf8(22), text.cursorRow(), text.cursorColumn(), textRows(screen, 25)};
    const std::string prefix = "Program message: ";
    EXPECT_EQ(run.messageRow.substr(0, prefix.size()), prefix);
    run.messageRow.erase(0, prefix.size());
    return run;
}

// Entry n as it shows on the screen: its text without the line end.
std::string shown(int n) {
    std::string m = programMessages()[n - 1];
    if (m.ends_with("\r\n")) m.erase(m.size() - 2);
    return utf8(m);
}

TEST(AboutScreen, HeaderNoteAndTheMessageTheClockChooses) {
    for (double seconds : {0.0, 36000.0, 45296.5, 86399.9}) {
        SCOPED_TRACE(seconds);
        const AboutRun run = aboutAt(seconds);
        EXPECT_EQ(std::vector<std::string>(run.rows.begin(), run.rows.begin() + 5), header());
        EXPECT_NE(run.rows[5], "") << "the note begins on row 6";
        EXPECT_NE(run.rows[19], "") << "and ends on row 20";
        EXPECT_EQ(run.rows[20], "");
        EXPECT_EQ(std::vector<std::string>(run.rows.begin(), run.rows.begin() + 21),
                  testing::textLines(testing::expectedText("about.txt")))
            << "the header, the note and the blank row before the message";

        // The same seed on a device of its own gives the entry to expect.
        RecordingFrontend other;
        ScreenDevice reference(other);
        reference.seedRandom(seconds);
        EXPECT_EQ(run.messageRow, shown(programMessageFor(reference.randomUnit())));
    }
}

TEST(AboutScreen, MessagesAsGivenAndTheirLineEnds) {
    const auto& m = programMessages();
    // The file holds them as the about screen shows them, one a line.
    const std::vector<std::string> given = testing::textLines(testing::expectedText("program_messages.txt"));
    ASSERT_EQ(given.size(), static_cast<size_t>(kProgramMessageCount));
    for (int n = 1; n <= kProgramMessageCount; ++n) EXPECT_EQ(shown(n), given[n - 1]) << n;
    EXPECT_EQ(m[5].find('\x82'), 4u) << "é is character 130";
    for (int n = 1; n <= kProgramMessageCount; ++n) {
        EXPECT_GT(shown(n).size(), 0u) << n;
        EXPECT_LE(shown(n).size(), 40u) << n;
    }
    for (int n = 1; n <= 17; ++n) EXPECT_TRUE(m[n - 1].ends_with("\r\n")) << n;
    EXPECT_EQ(m[17].find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(programMessageFor(0.0), 1);
    EXPECT_EQ(programMessageFor(0.999999), 18);
}

// Over many clock values every entry comes about equally often: 18000 runs
// give each about 1000, and a fair choice stays well inside 700 to 1300.
// Entry 18 leaves the cursor after its text, the others on the next line.
TEST(AboutScreen, EveryMessageEquallyLikelyAndOnlyTheLastWithoutLineEnd) {
    std::map<std::string, int> index;
    for (int n = 1; n <= kProgramMessageCount; ++n) index[shown(n)] = n;
    std::vector<int> count(kProgramMessageCount + 1, 0);
    constexpr int kRuns = 18000;
    for (int i = 0; i < kRuns; ++i) {
        const AboutRun run = aboutAt(i * (86400.0 / kRuns) + 0.37);
        const auto found = index.find(run.messageRow);
        ASSERT_NE(found, index.end()) << "'" << run.messageRow << "'";
        const int n = found->second;
        ++count[n];
        if (n == 18) {
            EXPECT_EQ(run.cursorRow, 22);
            EXPECT_EQ(run.cursorColumn, 18 + static_cast<int>(programMessages()[17].size()));
        } else {
            EXPECT_EQ(run.cursorRow, 23);
            EXPECT_EQ(run.cursorColumn, 1);
        }
    }
    for (int n = 1; n <= kProgramMessageCount; ++n) {
        EXPECT_GT(count[n], 700) << "entry " << n;
        EXPECT_LT(count[n], 1300) << "entry " << n;
    }
}

}  // namespace
}  // namespace tessaro
