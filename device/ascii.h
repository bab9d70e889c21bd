#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro {

// Case folding of the old system: only the letters a..z and A..Z change.
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view head);
bool endsWithNoCase(std::string_view text, std::string_view tail);

// Outside text as a message may quote it: control bytes, quotes, backslashes
// and bytes past 126 escaped, and a text longer than maxChars cut with "...",
// so that a message stays one short, harmless line.
std::string quotedForMessage(std::string_view text, std::size_t maxChars = 40);

}  // namespace tessaro
