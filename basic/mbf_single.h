#pragma once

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

}  // namespace tessaro
