#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "basic/basic_value.h"

namespace tessaro {

// The largest single and double of the Microsoft format.
inline constexpr double kSingleMost = 1.70141173319264429905852091742258462e38;
inline constexpr double kDoubleMost = 1.70141183460469229e38;

// A number rounded to an integer as BASIC's CINT does, halves away from
// zero; "Overflow" outside -32768 to 32767, "Type mismatch" for a string.
int roundToInteger(const Value& v);

// A result of a function computed in double, cut to single's 24 bits as
// PC-BASIC stores it (truncated, not rounded).
double truncateToSingle(double v);

// x ^ n for a single x and an integer n: squarings in single precision.
double singlePowerInteger(double x, int n);

// VAL: the number at the start of a text, blanks ignored; 0 when none, an
// infinity past a double's range.
double valueOfText(const std::string& text);

// The bytes of a number in the Microsoft format (2 for an integer), as
// RANDOMIZE reads them.
std::array<uint8_t, 8> storedBytes(const Value& v, int& size);

}  // namespace tessaro
