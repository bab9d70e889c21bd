/*
 * Reads a decimal number's text into a whole number and a power of ten, in one pass whose flags
 * tell which part it is in. No scaling or rounding happens here; scaledDecimal() does the scaling
 * for either format.
 */
#include "basic/mbf_den.h"

#include <algorithm>

namespace tessaro::mbf {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

DecimalText decimalOfText(std::string_view text) {
    // Past 2^127 the whole number is already beyond either format.
    constexpr Wide kPastFormat = Wide{1} << 127;
    DecimalText t;
    bool signRead = false, exponentPart = false, exponentSignRead = false, exponentNeg = false, point = false;
    long exponent = 0;
    for (const char c : text) {
        if (isBlank(c)) continue;
        // A separator discards everything read so far, the sign included.
        if (c == '\x1c' || c == '\x1d' || c == '\x1f') return {};
        // Only the first character that is not blank can be the sign; a later one ends the
        // reading.
        if (!signRead) {
            signRead = true;
            if (c == '+' || c == '-') {
                t.neg = c == '-';
                continue;
            }
        }
        if (!exponentPart) {
            if (isDigit(c)) {
                if (!t.tooLong) {
                    t.digits = t.digits * 10 + static_cast<unsigned>(c - '0');
                    t.tooLong = t.digits >= kPastFormat;
                }
                if (point) --t.exp10;
                continue;
            }
            if (c == '.') {
                point = true;
                continue;
            }
            if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
                exponentPart = true;
                continue;
            }
            break;
        }
        if (!exponentSignRead) {
            exponentSignRead = true;
            if (c == '+' || c == '-') {
                exponentNeg = c == '-';
                continue;
            }
        }
        if (!isDigit(c)) break;
        // The cap keeps a long exponent from overflowing.
        exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    }
    // 1.25E3 arrives with digits 125 and exp10 -2, and leaves with exp10 1.
    t.exp10 += exponentNeg ? -exponent : exponent;
    return t;
}

}  // namespace tessaro::mbf
