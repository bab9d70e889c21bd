/*
 * Does single-precision arithmetic on numbers held as doubles: operands are taken apart into
 * exponent, mantissa and sign, the operation works on those parts, and one shared last step
 * rounds, reports overflow and gives back a double. Text takes the same last step once its digits
 * are scaled.
 */
#include "basic/mbf_single.h"

#include <cmath>
#include <cstdint>

#include "basic/number_rules.h"

namespace tessaro {

namespace {

using F = mbf::SingleFormat;
using Den = mbf::Den<F>;

// frexp gives a fraction from 0.5 up to 1, so scaling by 2^24 sets the leading mantissa bit; the
// shift leaves the low carry byte empty. 1.0 becomes exponent 129, mantissa 0x80000000.
Den fromValue(double v) {
    if (v == 0) return {0, F::kDenMask, false};
    int e = 0;
    const double fraction = std::frexp(std::fabs(v), &e);
    return {e + 128, static_cast<uint64_t>(std::ldexp(fraction, 24)) << 8, v < 0};
}

// The single a taken-apart number rounds to; kept here, inline, for the
// four operations.
inline double singleOf(const Den& d, bool& overflow) {
    overflow = false;
    const Den r = mbf::rounded(d);
    if (r.exp > 255) {
        overflow = true;
        return r.neg ? -kSingleMost : kSingleMost;
    }
    // An exponent of 0 or less is too small for the format and becomes 0 without setting overflow.
    if (r.man == 0 || r.exp <= 0) return 0;
    const double v = std::ldexp(static_cast<double>(r.man >> 8), r.exp - F::kBias);
    return r.neg ? -v : v;
}

}  // namespace

Den mbfSingleDen(double v) {
    return fromValue(v);
}

double mbfSingleOfDen(const Den& d, bool& overflow) {
    return singleOf(d, overflow);
}

double mbfAdd(double a, double b, bool& overflow) {
    return singleOf(mbf::add(fromValue(a), fromValue(b)), overflow);
}

double mbfSubtract(double a, double b, bool& overflow) {
    Den r = fromValue(b);
    r.neg = !r.neg;
    return singleOf(mbf::add(fromValue(a), r), overflow);
}

double mbfMultiply(double a, double b, bool& overflow) {
    overflow = false;
    if (a == 0 || b == 0) return 0;
    return singleOf(mbf::multiply(fromValue(a), fromValue(b)), overflow);
}

double mbfDivide(double a, double b, bool& overflow) {
    overflow = false;
    if (a == 0) return a;
    return singleOf(mbf::divide(fromValue(a), fromValue(b)), overflow);
}

double mbfSingleOfText(std::string_view text, bool& overflow) {
    overflow = false;
    const mbf::DecimalText t = mbf::decimalOfText(text);
    if (t.tooLong) {
        overflow = true;
        return t.neg ? -kSingleMost : kSingleMost;
    }
    return singleOf(mbf::scaledDecimal<F>(t), overflow);
}

}  // namespace tessaro
