#include "app/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

// A switch wins over a mode and is found in either case, anywhere, even
// inside a longer word; /? and /H win over /A, /A over /K.
TEST(CommandTail, SwitchesAndTheirOrder) {
    struct Case {
        std::string tail;
        InfoScreen screen;
        std::string digits;
    };
    const std::vector<Case> cases{
        {"", InfoScreen::None, ""},
        {"13", InfoScreen::None, "13"},
        {"/?", InfoScreen::Usage, ""},
        {"/h", InfoScreen::Usage, ""},
        {"x/Hy", InfoScreen::Usage, ""},
        {"/a", InfoScreen::About, ""},
        {"/K 14", InfoScreen::KeysList, "14"},
        {"/k/a", InfoScreen::About, ""},
        {"/A /?", InfoScreen::Usage, ""},
        {"/k /h 9", InfoScreen::Usage, "9"},
        {"/x 1 3", InfoScreen::None, "13"},
        {"h a k ?", InfoScreen::None, ""},  // letters without the slash are no switches
        {"/ K", InfoScreen::None, ""},
    };
    for (const Case& c : cases) {
        const CommandTail t = parseCommandTail(c.tail);
        EXPECT_EQ(t.screen, c.screen) << "'" << c.tail << "'";
        EXPECT_EQ(t.modeDigits, c.digits) << "'" << c.tail << "'";
    }
}

TEST(CommandLine, ModeDigitsAreEveryDigitInOrder) {
    struct Case {
        std::string tail, digits;
    };
    const std::vector<Case> cases{
        {"", ""},
        {"13", "13"},
        {"/x 1 3", "13"},
        {"x13y", "13"},
        {"12/K", "12"},
        {"/a", ""},
        {"0", "0"},
        {"  0 0 9 ", "009"},
        {"-1", "1"},
        {"1.5", "15"},
        {"\xb9\xb2", ""},  // bytes above 127 are no digits
    };
    for (const Case& c : cases) EXPECT_EQ(modeDigits(c.tail), c.digits) << "'" << c.tail << "'";
}

}  // namespace
}  // namespace tessaro
