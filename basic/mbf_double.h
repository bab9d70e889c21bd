#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basic/mbf_den.h"

namespace tessaro {

// A double of BASIC's Microsoft format, its eight bytes read as one
// little-endian number: the exponent byte on top (0 for zero), then the sign
// bit and the 55 stored bits of a 56-bit mantissa whose leading 1 is implied.
// Its value is mantissa * 2^(exponent - 184). A zero may keep a sign and
// mantissa bits, as BASIC's arithmetic leaves them.
struct MbfDouble {
    uint64_t bits = 0;

    int exponent() const { return static_cast<int>(bits >> 56); }
    bool isZero() const { return exponent() == 0; }
    bool negative() const { return (bits >> 55) & 1; }
    // The 56-bit mantissa with its leading 1.
    uint64_t mantissa() const { return (bits & 0x7fffffffffffffu) | (uint64_t{1} << 55); }
    MbfDouble negated() const { return {bits ^ (uint64_t{1} << 55)}; }
    MbfDouble magnitude() const { return {bits & ~(uint64_t{1} << 55)}; }
    // The eight bytes as BASIC stores them, the lowest first.
    std::array<uint8_t, 8> bytes() const {
        std::array<uint8_t, 8> b{};
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
        return b;
    }
};

// The largest double, positive; negated() gives the most negative.
inline constexpr MbfDouble kMbfDoubleMost{0xff7fffffffffffffu};

// A machine double in the format: exact for the values of integers and
// singles (53 bits or fewer); past the format's range the largest, with the
// sign; below it a zero with the sign.
MbfDouble mbfDoubleOf(double v);
// The nearest machine double, for callers that need no more than that.
double machineValue(MbfDouble d);

// The double taken apart, as the format's arithmetic works on it.
mbf::Den<mbf::DoubleFormat> mbfDoubleDen(MbfDouble d);

// The four operations as BASIC's software does them, bit for bit, with its
// roundings. `overflow` is set when the result is past the largest double
// (the result is then the largest, with the sign).
MbfDouble mbfDoubleAdd(MbfDouble a, MbfDouble b, bool& overflow);
MbfDouble mbfDoubleSubtract(MbfDouble a, MbfDouble b, bool& overflow);
MbfDouble mbfDoubleMultiply(MbfDouble a, MbfDouble b, bool& overflow);
// b must not be zero.
MbfDouble mbfDoubleDivide(MbfDouble a, MbfDouble b, bool& overflow);

// -1, 0 or 1 as a is less than, equal to or greater than b; all zeros equal.
int mbfDoubleCompare(MbfDouble a, MbfDouble b);

// The double rounded to a single as BASIC rounds it: halves to even on the
// byte below the single's mantissa. `overflow` when rounding passes the
// largest single (the result is then that largest, with the sign).
double mbfDoubleToSingle(MbfDouble d, bool& overflow);
// The double rounded to a whole number, halves away from zero; false when
// it is 2^56 or more in size (the result is then unset).
bool mbfDoubleToWhole(MbfDouble d, long long& whole);
// FIX and INT: towards zero, towards minus infinity.
MbfDouble mbfDoubleTruncate(MbfDouble d);
MbfDouble mbfDoubleFloor(MbfDouble d);

// The double a number's text stands for, as BASIC reads it: digits with a
// point, an exponent after E or D, a sign, blanks anywhere; reading stops at
// the first other character. `overflow` when the number is past the format.
MbfDouble mbfDoubleOfText(std::string_view text, bool& overflow);

}  // namespace tessaro
