/*
 * Folds, compares and quotes text byte by byte, whatever the locale. The comparisons go through
 * equalsNoCase, which folds both sides to lower case, so bytes outside the letters must match
 * exactly.
 */
#include "device/ascii.h"

#include <cstdio>

namespace tessaro {

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
    // The size test has to come first: with a longer tail the unsigned subtraction would wrap
    // round.
    return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

std::string quotedForMessage(std::string_view text, std::size_t maxChars) {
    std::string out = "'";
    // maxChars counts bytes taken from text; the result can be longer, since one byte may become
    // four characters.
    const std::size_t shown = text.size() > maxChars ? maxChars : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that byte 0x82 prints as \x82 and not sign-extended.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "...";
    return out + "'";
}

}  // namespace tessaro
