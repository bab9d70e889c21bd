/*
 * Checks the two steps from command-line tail to screen mode separately, with tables of inputs:
 * which digits are gathered, which mode they form, and which numbers are refused.
 */
#include "editor/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

TEST(CommandLine, ModeDigitsAreEveryDigitInOrder) {
    struct Case {
        std::string tail, digits;
    };
    const std::vector<Case> cases{
        {"", ""},         {"13", "13"},     {"/x 1 3", "13"}, {"x13y", "13"},
        {"12/K", "12"},   {"/a", ""},       {"0", "0"},       {"  0 0 9 ", "009"},
        {"-1", "1"},      {"1.5", "15"},    {"\xb9\xb2", ""},  // bytes above 127 are no digits
    };
    for (const Case& c : cases) EXPECT_EQ(modeDigits(c.tail), c.digits) << "'" << c.tail << "'";
}

TEST(CommandLine, RequestedModeOfTheDigits) {
    struct Case {
        std::string digits;
        int mode;
    };
    // Leading zeros add nothing to the value, so their number does not matter.
    const std::vector<Case> cases{
        {"", 12}, {"0", 12}, {"000", 12}, {"1", 1},   {"2", 2},   {"7", 7},   {"8", 8},
        {"9", 9}, {"10", 10}, {"11", 11}, {"12", 12}, {"13", 13}, {"013", 13}, {"0000000000012", 12},
    };
    for (const Case& c : cases) {
        const auto mode = requestedModeOf(c.digits);
        ASSERT_TRUE(mode.has_value()) << "'" << c.digits << "'";
        EXPECT_EQ(*mode, c.mode) << "'" << c.digits << "'";
    }
}

TEST(CommandLine, ModesWithoutAProfileAreRefused) {
    // 32767 still fits 16 bits and is refused for want of a profile; 32768 is the first to fail
    // the range check. The longest would overflow a long if it were read to the end.
    for (const std::string digits : {"14", "20", "99", "32767", "32768", "99999", "123456789012345678901234567890"})
        EXPECT_FALSE(requestedModeOf(digits).has_value()) << digits;
}

}  // namespace
}  // namespace tessaro
