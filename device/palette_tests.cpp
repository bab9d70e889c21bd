/*
 * Checks modePalette by sample: a few standard colours in each of the sixteen-colour modes, and
 * entries of mode 13's table picked from its greys, its hues and its black tail.
 */
#include "device/palette.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(Palette, SixteenColourModesShowTheStandardColours) {
    for (int mode : {0, 7, 8, 9, 12}) {
        const Palette& p = modePalette(mode);
        EXPECT_EQ(p[0], (Rgb{0x00, 0x00, 0x00})) << mode;
        // Colour 6 has its green at 0x55, half of the usual 0xAA, which makes it brown instead of
        // dark yellow.
        EXPECT_EQ(p[6], (Rgb{0xAA, 0x55, 0x00})) << mode;
        EXPECT_EQ(p[9], (Rgb{0x55, 0x55, 0xFF})) << mode;
        EXPECT_EQ(p[15], (Rgb{0xFF, 0xFF, 0xFF})) << mode;
    }
}

TEST(Palette, ModeThirteenIsTheVgaTable) {
    struct Case {
        int index;
        Rgb colour;
    };
    // The channels fit six-bit levels v widened to eight bits as v * 4 + v / 16 in whole numbers:
    // 31 gives 0x7D and 63 gives 0xFF.
    const Case cases[] = {
        {1, {0x00, 0x00, 0xAA}},   {14, {0xFF, 0xFF, 0x55}},  {16, {0x00, 0x00, 0x00}},  {17, {0x14, 0x14, 0x14}},
        {23, {0x61, 0x61, 0x61}},  {31, {0xFF, 0xFF, 0xFF}},  {32, {0x00, 0x00, 0xFF}},  {40, {0xFF, 0x00, 0x00}},
        {44, {0xFF, 0xFF, 0x00}},  {46, {0x7D, 0xFF, 0x00}},  {52, {0x00, 0xFF, 0xFF}},  {55, {0x00, 0x41, 0xFF}},
        {56, {0x7D, 0x7D, 0xFF}},  {80, {0xB6, 0xB6, 0xFF}},  {104, {0x00, 0x00, 0x71}}, {176, {0x00, 0x00, 0x41}},
        {247, {0x2C, 0x30, 0x41}}, {248, {0x00, 0x00, 0x00}}, {255, {0x00, 0x00, 0x00}},
    };
    const Palette& p = modePalette(13);
    for (const Case& c : cases) {
        EXPECT_EQ(p[c.index].r, c.colour.r) << c.index;
        EXPECT_EQ(p[c.index].g, c.colour.g) << c.index;
        EXPECT_EQ(p[c.index].b, c.colour.b) << c.index;
    }
}

}  // namespace
}  // namespace tessaro
