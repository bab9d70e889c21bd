/*
 * Checks how the address's hash is split into options, with and without the leading '#'.
 */
#include "app/web/page_options.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(PageOptions, TheAddressPicksModeTitleAndStill) {
    const PageOptions o = parsePageOptions("#mode=13&no-title&still");
    EXPECT_EQ(o.start.modeDigits, "13");
    EXPECT_TRUE(o.start.noTitle);
    EXPECT_TRUE(o.still);
    EXPECT_EQ(o.unknown, "");

    const PageOptions none = parsePageOptions("");
    EXPECT_EQ(none.start.modeDigits, "");
    EXPECT_FALSE(none.start.noTitle);
    EXPECT_FALSE(none.still);
}

TEST(PageOptions, WhatIsNotAnOptionIsNamedAndChangesNothing) {
    // The empty option between the two '&' is skipped, "mode=" counts as unknown because it has no
    // digits, and the 100 x's are cut to 40.
    const PageOptions o = parsePageOptions("#mode=abc&&zoom=2&mode=&" + std::string(100, 'x'));
    EXPECT_EQ(o.start.modeDigits, "");
    EXPECT_EQ(o.unknown, "mode=abc zoom=2 mode= " + std::string(40, 'x'));
    // A mode the editor does not offer goes through, to be refused by it.
    EXPECT_EQ(parsePageOptions("mode=14").start.modeDigits, "14");
}

}  // namespace
}  // namespace tessaro
