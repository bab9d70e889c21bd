#pragma once

#include <string>
#include <vector>

namespace tessaro {

// The Unicode character that code page 437 shows for byte ch: the control
// range 1..31 as its graphic symbols (24..27 are the arrows), 127 as the
// house, 0 as U+0000.
char32_t cp437ToUnicode(unsigned char ch);

// The byte 128..255 of code page 437 that shows the character cp, 0 when none
// of them does (ASCII included).
unsigned char cp437FromUnicode(char32_t cp);

// Decodes UTF-8; a malformed sequence yields U+FFFD for its first byte.
std::vector<char32_t> decodeUtf8(const char* text);

// The keys that typing the text gives: printable ASCII as itself, other
// characters as their code page 437 byte; characters that have none, and
// control characters, give nothing.
std::vector<std::string> typedKeys(const char* text);

// Appends the UTF-8 form of a code point; a surrogate or a value past
// U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace tessaro
