#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "basic/basic_value.h"

namespace tessaro {

// The largest single of the Microsoft format.
inline constexpr double kSingleMost = 1.70141173319264429905852091742258462e38;

// A number rounded to an integer as BASIC's CINT does, halves away from
// zero; "Overflow" outside -32768 to 32767, "Type mismatch" for a string.
int roundToInteger(const Value& v);

// A number as a single, as BASIC converts it (a double rounded on its
// carry byte); `overflow` when a double rounds past the largest single
// (the result is then that largest, with the sign).
double singleValue(const Value& v, bool& overflow);

// A result of a function computed in double, cut to single's 24 bits as
// PC-BASIC stores it (truncated, not rounded).
double truncateToSingle(double v);

// x ^ n for a single x and an integer n: squarings in single precision.
double singlePowerInteger(double x, int n);

// Whether the whole text, blanks aside, is a number as a DATA item may hold
// one: BASIC's decimal form with a type character after it, or &H and &O
// digits (an empty text is 0).
bool isNumberText(const std::string& text);

// A number's text as VAL and READ type it: an integer for digits alone
// within an integer's range, a double for a D exponent, a # or more than 7
// digits that count (trailing zeros after the point do not), else a single.
// `overflow` when the text is past the largest of its type (the value is
// then that largest, with the sign).
Value numberOfText(const std::string& text, bool& overflow);

// The bytes of a number in the Microsoft format (2 for an integer), as
// RANDOMIZE reads them.
std::array<uint8_t, 8> storedBytes(const Value& v, int& size);

}  // namespace tessaro
