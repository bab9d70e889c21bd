/*
 * Checks which digit strings requestedModeOf accepts and which number it returns for them.
 */
#include "model/screen_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

TEST(RequestedMode, RequestedModeOfTheDigits) {
    struct Case {
        std::string digits;
        int mode;
    };
    // The number asked for comes back, not the one its profile reports: "2" gives 2, although that
    // profile says 7.
    const std::vector<Case> cases{
        {"", 12},
        {"0", 12},
        {"000", 12},
        {"1", 1},
        {"2", 2},
        {"7", 7},
        {"8", 8},
        {"9", 9},
        {"10", 10},
        {"11", 11},
        {"12", 12},
        {"13", 13},
        {"013", 13},
        {"0000000000012", 12},
    };
    for (const Case& c : cases) {
        const auto mode = requestedModeOf(c.digits);
        ASSERT_TRUE(mode.has_value()) << "'" << c.digits << "'";
        EXPECT_EQ(*mode, c.mode) << "'" << c.digits << "'";
    }
}

TEST(RequestedMode, ModesWithoutAProfileAreRefused) {
    // 32767 still fits 16 bits and is refused for want of a profile; 32768 and the longer numbers
    // already stop in the parsing loop.
    for (const std::string digits : {"14", "20", "99", "32767", "32768", "99999", "123456789012345678901234567890"})
        EXPECT_FALSE(requestedModeOf(digits).has_value()) << digits;
}

}  // namespace
}  // namespace tessaro
