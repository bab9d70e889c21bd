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
    EXPECT_EQ(none.start.programForm, ProgramForm::Unnumbered);
}

TEST(PageOptions, GwBasicNumbersTheProgramFile) {
    // Anywhere among the others, and as the page adds it after an empty hash.
    for (const char* hash : {"#gw-basic", "#mode=13&gw-basic&no-title", "&gw-basic", "#gw-basic&gw-basic"}) {
        const PageOptions o = parsePageOptions(hash);
        EXPECT_EQ(o.start.programForm, ProgramForm::Numbered) << hash;
        EXPECT_EQ(o.unknown, "") << hash;
    }
    EXPECT_EQ(parsePageOptions("#mode=13&no-title").start.programForm, ProgramForm::Unnumbered);
    // Only the option itself: look-alikes are named and change nothing.
    for (const char* hash : {"#gw-basic=1", "#GW-BASIC", "#gw-basic ", "#gwbasic"}) {
        const PageOptions o = parsePageOptions(hash);
        EXPECT_EQ(o.start.programForm, ProgramForm::Unnumbered) << hash;
        EXPECT_EQ(o.unknown, std::string(hash).substr(1)) << hash;
    }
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
