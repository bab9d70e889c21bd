#include "editor/exit_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "screens/header_block.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::ScriptedEditor;

TEST(ExitScreen, MinutesOfUseCountAcrossMidnight) {
    struct Case {
        double start, now, minutes;
    };
    const std::vector<Case> cases{
        {36000, 36090, 1.5},
        {36000, 36000, 0},
        {86370, 60, 1.5},  // started at 23:59:30, 90 seconds later
        {86399, 0, 1.0 / 60},
        {86399.5, 0.5, 1.0 / 60},
        {0, 86399, 86399.0 / 60},
        {50000, 49999, 86399.0 / 60},
    };
    for (const Case& c : cases) {
        const double m = minutesOfUse(c.start, c.now);
        EXPECT_NEAR(m, c.minutes, 1e-9) << c.start << " to " << c.now;
        EXPECT_GE(m, 0);
    }
}

// The exit screen after this many seconds of editing, as its lines.
std::vector<std::string> exitScreenAfter(const std::string& wait) {
    ScriptedEditor e(wait + " Esc Enter");
    EXPECT_TRUE(e.run()) << wait;
    EXPECT_EQ(e.screen.mode(), 0);
    std::vector<std::string> lines;
    for (int row = 1; row <= 25; ++row) lines.push_back(e.textLine(row));
    return lines;
}

TEST(ExitScreen, ShowsNameCreditAndMinutesOfUse) {
    const auto lines = exitScreenAfter("wait:90");
    EXPECT_EQ(lines[0], "Tessaro Ver 2.0");
    // The credit line names whom the editor comes from and how to reach
    // them, in the words of the usage and the about screen, on one line.
    const auto& header = headerBlock();
    EXPECT_NE(lines[1].find(header[2]), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(header[3]), std::string::npos) << lines[1];
    EXPECT_LE(lines[1].size(), 80u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "This TESRO is used  1.5 Minutes") << "a blank before the number below 10";
    for (size_t row = 4; row < lines.size(); ++row) EXPECT_EQ(lines[row], "") << row + 1;
}

TEST(ExitScreen, MinutesFieldForShortAndLongSessions) {
    struct Case {
        std::string wait, field;
    };
    const std::vector<Case> cases{
        {"", " 0.0"},
        {"wait:4", " 0.1"},
        {"wait:30 wait:60", " 1.5"},  // waits add up
        {"wait:599", "10.0"},         // 9.98 minutes round up
        {"wait:3594", "59.9"},
        {"wait:5994", "99.9"},
        {"wait:6000", "100.0"},  // beyond the two places, printed in full
        {"wait:59940", "999.0"},
        {"wait:86399", "1440.0"},  // the clock passes midnight and ends a second short of a day
    };
    for (const Case& c : cases) {
        const auto lines = exitScreenAfter(c.wait);
        EXPECT_EQ(lines[3], "This TESRO is used " + c.field + " Minutes") << "'" << c.wait << "'";
    }
}

TEST(ExitScreen, SessionThatPassesMidnight) {
    ScriptedEditor e("wait:50460 Esc Enter");  // 10:00:00 + 50460 s = 00:01:00
    e.open(12);
    e.ed.state.startSeconds = 23 * 3600 + 59 * 60 + 30;
    EXPECT_TRUE(e.loop());
    EXPECT_EQ(e.textLine(4), "This TESRO is used  1.5 Minutes");
}

TEST(ExitScreen, CountsFromTheLastRestart) {
    ScriptedEditor e("wait:600 Esc Enter");
    e.open(12);
    e.ed.state.startSeconds = 36000 - 6000;  // an earlier start that a restart replaced
    restartEditing(e.ed);
    EXPECT_TRUE(e.loop());
    EXPECT_EQ(e.textLine(4), "This TESRO is used 10.0 Minutes");
}

// A folder the program chose is named below the old text, which stays as it
// is; a long one wraps onto the next row.
TEST(ExitScreen, NamesTheFolderTheProgramChose) {
    const std::string longFolder = "/home/" + std::string(70, 'a') + "/Tessaro";
    for (const std::string& folder : {std::string("/home/ann/Documents/Tessaro"), longFolder}) {
        ScriptedEditor e("wait:90 Esc Enter");
        e.ed.namedFolder = folder;
        EXPECT_TRUE(e.run());
        const std::string line = "Shapes are saved in " + folder;
        EXPECT_EQ(e.textLine(1), "Tessaro Ver 2.0");
        EXPECT_EQ(e.textLine(3), "");
        EXPECT_EQ(e.textLine(4), "This TESRO is used  1.5 Minutes");
        EXPECT_EQ(e.textLine(5), "");
        EXPECT_EQ(e.textLine(6) + e.textLine(7), line);
        EXPECT_EQ(e.textLine(6).size(), std::min<size_t>(line.size(), 80));
    }
}

}  // namespace
}  // namespace tessaro
