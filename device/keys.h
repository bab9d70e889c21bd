#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// The key strings of the old keyboard, as pollInput returns them: one character
// for an ordinary key, NUL plus the scan code for an extended key.

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;

// Ctrl+A .. Ctrl+Z come as the control characters 1 .. 26.
constexpr int controlKey(char letter) {
    return letter - 'A' + 1;
}

inline constexpr int kScanF1 = 59;  // F1 .. F10 are 59 .. 68
inline constexpr int kScanF2 = 60;
inline constexpr int kScanF3 = 61;
inline constexpr int kScanF4 = 62;
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;

constexpr int functionKeyScan(int n) {
    return kScanF1 + n - 1;
}

// The old keyboard's scan codes for Alt with the keys of its letter rows and
// its digit row, which it sent as extended keys; 0 for any other character.
constexpr int altScanCode(char letterOrDigit) {
    struct Row {
        std::string_view keys;
        int firstScan;
    };
    constexpr Row kRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890", 120}};
    for (const Row& row : kRows) {
        const auto at = row.keys.find(letterOrDigit);
        if (at != std::string_view::npos) return row.firstScan + static_cast<int>(at);
    }
    return 0;
}

inline std::string extendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
inline std::string ordinaryKey(int code) {
    return std::string(1, static_cast<char>(code));
}

// A key string of two or more characters is an extended key; its second
// character is the scan code.
inline bool isExtendedKey(std::string_view key) {
    return key.size() >= 2;
}
inline int scanCodeOf(std::string_view key) {
    return isExtendedKey(key) ? static_cast<unsigned char>(key[1]) : -1;
}
inline bool isExtendedKey(std::string_view key, int scanCode) {
    return scanCodeOf(key) == scanCode;
}
inline bool isOrdinaryKey(std::string_view key, int code) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) == code;
}

}  // namespace tessaro
