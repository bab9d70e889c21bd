/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8. Two tables hold the
 * stretches where the code page departs from ASCII, and the way back is a map built from the
 * forward function, so the two directions cannot disagree. Typed text runs through the whole
 * chain: UTF-8 is decoded to code points, each is looked up as a byte, and those without one are
 * dropped.
 */
#include "device/cp437.h"

#include <map>
#include <string>
#include <vector>

namespace tessaro {

namespace {

// 0..31: the symbols the screen shows for the control bytes.
constexpr char32_t kLowSymbols[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// 128..255: accented letters, currency, box drawing, shades and blocks,
// Greek letters and mathematical signs.
constexpr char32_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437ToUnicode(unsigned char ch) {
    // The order of the tests keeps the indexes in range: what reaches the last line is 128 or
    // more, so ch - 128 lies in 0..127.
    if (ch < 32) return kLowSymbols[ch];
    if (ch < 127) return ch;
    if (ch == 127) return 0x2302;
    return kHighHalf[ch - 128];
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    auto unit = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (cp < 0x80) {
        unit(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 5 + 6 bits: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        unit(0xC0 | (cp >> 6));
        unit(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: U+2502 gives E2 94 82.
        unit(0xE0 | (cp >> 12));
        unit(0x80 | ((cp >> 6) & 0x3F));
        unit(0x80 | (cp & 0x3F));
    } else {
        // The check at the top caps cp at 0x10FFFF, so the shift leaves at most 4 and the lead
        // byte is at most 0xF4.
        unit(0xF0 | (cp >> 18));
        unit(0x80 | ((cp >> 12) & 0x3F));
        unit(0x80 | ((cp >> 6) & 0x3F));
        unit(0x80 | (cp & 0x3F));
    }
}

unsigned char cp437FromUnicode(char32_t cp) {
    // Built once, at the first call, and only read afterwards.
    static const std::map<char32_t, unsigned char> kTable = [] {
        std::map<char32_t, unsigned char> table;
        // Starting at 128 leaves out ASCII, the control symbols and the house: U+263A gives 0 here
        // although byte 1 shows it.
        for (int b = 128; b < 256; ++b)
            table.emplace(cp437ToUnicode(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return table;
    }();
    const auto it = kTable.find(cp);
    // 0 can stand for "none" because the bytes in the table start at 128.
    return it == kTable.end() ? 0 : it->second;
}

// Decodes UTF-8; a malformed sequence yields U+FFFD for its first byte.
std::vector<char32_t> decodeUtf8(const char* text) {
    std::vector<char32_t> out;
    // Unsigned, since a plain char may be negative from 0x80 up and the shifts and comparisons
    // below would go wrong.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        // The number of continuation bytes the lead byte calls for, or -1 when it cannot start a
        // sequence, as with 0x80..0xBF.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool ok = extra >= 0;
        // The closing zero is no continuation byte, so a sequence cut short by the end of the text
        // stops here and nothing past the end is read.
        for (int i = 1; ok && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped and the rest is read afresh: C3 41 gives U+FFFD and
            // then 'A'.
            ++p;
            continue;
        }
        out.push_back(cp);
        p += 1 + extra;
    }
    return out;
}

std::vector<std::string> typedKeys(const char* text) {
    std::vector<std::string> keys;
    for (char32_t cp : decodeUtf8(text)) {
        if (cp >= 0x20 && cp < 0x7F) {
            keys.emplace_back(1, static_cast<char>(cp));
        } else if (cp >= 0x80) {
            // U+FFFD has no byte in the code page, so malformed input types nothing.
            if (const unsigned char b = cp437FromUnicode(cp)) keys.emplace_back(1, static_cast<char>(b));
        }
    }
    return keys;
}

}  // namespace tessaro
