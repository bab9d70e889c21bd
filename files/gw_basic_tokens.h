#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// GW-BASIC's program lines as PC-BASIC tokenises and stores them: what the
// counter of a program's memory reads.

namespace tessaro::gwbasic {

using Byte = unsigned char;

constexpr Byte kRem = 0x8f, kData = 0x84, kElse = 0xa1, kThen = 0xcd, kFn = 0xd1, kMinus = 0xea;
constexpr Byte kDim = 0x86, kDef = 0x97, kErase = 0xa5, kOption = 0xb8, kLine = 0xb0, kInput = 0x85;
constexpr Byte kDefStr = 0xac, kDefDbl = 0xaf, kCall = 0xb3, kOpen = 0xba, kRun = 0x8a, kLoad = 0xbc;
constexpr Byte kSave = 0xbe, kTwoByte = 0xfd;
// The second byte of the 0xFE statements that matter here.
constexpr Byte kField = 0x82, kName = 0x84, kPut = 0x88, kGet = 0x89, kCommon = 0x8b, kChain = 0x8c, kCalls = 0xa1;
constexpr Byte kLineNumber = 0x0e, kOctal = 0x0b, kHex = 0x0c, kByte = 0x0f, kZero = 0x11, kInteger = 0x1c;
constexpr Byte kSingle = 0x1d, kDouble = 0x1f;
constexpr size_t kNameLength = 40;
constexpr size_t kLineLimit = 255;
constexpr long long kCap = 500'000'000;

inline bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}
inline bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
inline bool isLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool isNameChar(int c) {
    return isLetter(c) || isDigit(c) || c == '.';
}
inline bool isSigil(int c) {
    return c == '%' || c == '!' || c == '#' || c == '$';
}
inline int upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

inline long long capped(long long n) {
    return std::min(n, kCap);
}

struct LoadError {
    int number = 0;
    const char* message = "";
};
constexpr LoadError kOverflow{6, "Overflow"}, kUndefinedLine{8, "Undefined line number"};
constexpr LoadError kLineBufferOverflow{23, "Line buffer overflow"}, kInternalError{51, "Internal error"};
constexpr LoadError kDirectStatement{66, "Direct statement in file"};

struct TokenisedLine {
    std::optional<long> number;  // none: a blank line or one without a number
    std::string tokens;          // what follows the line number as stored
    std::optional<LoadError> error;
};

// The line as PC-BASIC's LOAD stores it, step for step as its tokeniser
// (converter/tokeniser.py and the number readers of base/codestream.py),
// quirks included, so that each stored line has PC-BASIC's length byte for
// byte. Only the bytes of single and double constants are left zero:
// nothing here reads them.
TokenisedLine tokeniseLine(std::string_view line);

// The length of the token at t[i] in a stored line: keywords of one or two
// bytes, numbers with what follows their lead byte.
size_t tokenLength(std::string_view t, size_t i);
bool isNumberToken(Byte c);
// The value of an integer constant token, none for any other.
std::optional<long> integerValue(std::string_view t, size_t i);

}  // namespace tessaro::gwbasic
