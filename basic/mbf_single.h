#pragma once

#include <string_view>

#include "basic/mbf_den.h"

namespace tessaro {

// Single-precision arithmetic as BASIC's Microsoft-format singles do it,
// bit for bit: the operands are singles (values a float holds exactly), the
// result rounded as that format rounds, with its quirks. `overflow` is set
// when the result is past the largest single (the result is then that
// largest, with the sign).
double mbfAdd(double a, double b, bool& overflow);
double mbfSubtract(double a, double b, bool& overflow);
double mbfMultiply(double a, double b, bool& overflow);
// b must not be 0.
double mbfDivide(double a, double b, bool& overflow);

// A single taken apart, as the format's arithmetic works on it.
mbf::Den<mbf::SingleFormat> mbfSingleDen(double v);
// The single a taken-apart number rounds to, as the format rounds it.
double mbfSingleOfDen(const mbf::Den<mbf::SingleFormat>& d, bool& overflow);

// The single a number's text stands for, as BASIC reads it (the digits, a
// point, an exponent after E or D, a sign, blanks anywhere; reading stops at
// the first other character): built by BASIC's own decimal scaling, which
// is not always the nearest single.
double mbfSingleOfText(std::string_view text, bool& overflow);

}  // namespace tessaro
