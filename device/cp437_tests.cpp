/*
 * Checks the code page table and the UTF-8 encoder, first by single values and then together. The
 * chart tests turn whole ranges of bytes into UTF-8 and compare them with literals, so they need
 * both cp437ToUnicode and appendUtf8 to be right; the spot checks and the encoder's own cases tell
 * which of the two is at fault. The decoder, the reverse lookup and typedKeys are not called here.
 */
#include "device/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessaro {
namespace {

std::string utf8Of(char32_t cp) {
    std::string out;
    appendUtf8(out, cp);
    return out;
}

// Both ends are included. The counter is an int because an unsigned char could not pass 255, and a
// range ending there would never finish.
std::string cp437RangeUtf8(int first, int last) {
    std::string out;
    for (int ch = first; ch <= last; ++ch) appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

TEST(Cp437, SpotChecks) {
    const struct {
        unsigned char ch;
        char32_t expected;
    } cases[] = {
        {0, 0x0000},   {1, 0x263A},   {24, 0x2191},  {25, 0x2193},  {26, 0x2192},  {27, 0x2190},  {32, U' '},
        {65, U'A'},    {126, U'~'},   {127, 0x2302}, {128, 0x00C7}, {130, 0x00E9}, {158, 0x20A7}, {176, 0x2591},
        {179, 0x2502}, {180, 0x2524}, {191, 0x2510}, {192, 0x2514}, {193, 0x2534}, {194, 0x252C}, {195, 0x251C},
        {196, 0x2500}, {197, 0x253C}, {217, 0x2518}, {218, 0x250C}, {219, 0x2588}, {224, 0x03B1}, {225, 0x00DF},
        {230, 0x00B5}, {236, 0x221E}, {251, 0x221A}, {254, 0x25A0}, {255, 0x00A0},
    };
    // int{} makes the byte print as a number instead of a character.
    for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.ch), c.expected) << "byte " << int{c.ch};
}

TEST(Cp437, PrintableAsciiMapsToItself) {
    for (int ch = 32; ch <= 126; ++ch) EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(ch)), char32_t(ch));
}

TEST(Cp437, ControlBytesShowTheirSymbols) {
    // The range starts at 1 because byte 0 maps to U+0000, which would put a zero byte into the
    // string.
    EXPECT_EQ(cp437RangeUtf8(1, 31), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    EXPECT_EQ(cp437RangeUtf8(127, 127), "⌂");
}

// The upper half against the chart, sixteen bytes a line; the micro sign
// and the no-break space are written as escapes because they look like
// other characters.
TEST(Cp437, UpperHalfMatchesTheChart) {
    EXPECT_EQ(cp437RangeUtf8(128, 143), "ÇüéâäàåçêëèïîìÄÅ");
    EXPECT_EQ(cp437RangeUtf8(144, 159), "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ");
    EXPECT_EQ(cp437RangeUtf8(160, 175), "áíóúñÑªº¿⌐¬½¼¡«»");
    EXPECT_EQ(cp437RangeUtf8(176, 191), "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐");
    EXPECT_EQ(cp437RangeUtf8(192, 207), "└┴┬├─┼╞╟╚╔╩╦╠═╬╧");
    EXPECT_EQ(cp437RangeUtf8(208, 223), "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀");
    EXPECT_EQ(cp437RangeUtf8(224, 239), "αßΓπΣσ\u00B5τΦΘΩδ∞φε∩");
    EXPECT_EQ(cp437RangeUtf8(240, 255), "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
}

// cp437FromUnicode depends on this for the upper half: its map keeps the first byte of a repeated
// character, so a later one could never be found again.
TEST(Cp437, EveryByteShowsADifferentCharacter) {
    std::set<char32_t> seen;
    for (int ch = 0; ch < 256; ++ch) {
        const char32_t cp = cp437ToUnicode(static_cast<unsigned char>(ch));
        // insert reports false in second when the character was already there.
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << ch << " repeats U+" << std::hex << uint32_t{cp};
        if (ch >= 128) {
            // Nothing in the upper half may fall among ASCII or the control codes up to U+009F.
            EXPECT_GE(cp, char32_t{0xA0}) << "byte " << ch;
        }
    }
}

// The cases sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and
// 0x10000.
TEST(Utf8, EncodesEachLength) {
    const struct {
        char32_t cp;
        // A std::string rather than a char pointer, so that the case for U+0000 can hold one zero
        // byte; as a C string it would be empty.
        std::string expected;
    } cases[] = {
        {0x0000, std::string(1, '\0')},
        {U'A', "A"},
        {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},
        {0x00E9, "\xC3\xA9"},
        {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},
        {0x2502, "\xE2\x94\x82"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8Of(c.cp), c.expected) << "U+" << std::hex << uint32_t{c.cp};
}

TEST(Utf8, CodePointsWithoutAnEncodingBecomeReplacementCharacter) {
    // Both ends of the surrogate range, a value inside it, the first value past U+10FFFF and the
    // largest a char32_t holds.
    for (char32_t cp : {char32_t{0xD800}, char32_t{0xDBFF}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
        EXPECT_EQ(utf8Of(cp), "\xEF\xBF\xBD") << "U+" << std::hex << uint32_t{cp};
}

TEST(Utf8, AppendsToWhatIsThere) {
    std::string line = "ab";
    for (int ch : {218, 196, 191}) appendUtf8(line, cp437ToUnicode(static_cast<unsigned char>(ch)));
    EXPECT_EQ(line, "ab┌─┐");
}

}  // namespace
}  // namespace tessaro
