/*
 * Writes a value as text by working on its taken-apart form, so the digits come from the format's
 * own rounding and not from the C library. The type picks the format; the magnitude is scaled by
 * tens until it lies between two stored bounds, is rounded to a whole number, and its digits are
 * laid out plainly or with an exponent. The sign is carried apart from the magnitude.
 */
#include "basic/number_text.h"

#include "basic/mbf_den.h"
#include "basic/mbf_double.h"
#include "basic/mbf_single.h"
#include "basic/number_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tessaro {

namespace {

using mbf::Wide;

// A float in the form GW-BASIC's decimal conversion works on (mbf_den.h),
// and what its format's conversion needs: the digits it prints and the
// bounds its whole number of them lies between, stored as BASIC stores them.
template <class F>
struct Precision {
    int digits;
    uint8_t limTop[F::kManBits / 8 + 1], limBot[F::kManBits / 8 + 1];
};

constexpr Precision<mbf::SingleFormat> kSingle{7, {0x7f, 0x96, 0x18, 0x98}, {0xff, 0x23, 0x74, 0x94}};
constexpr Precision<mbf::DoubleFormat> kDouble{
    16, {0xff, 0xff, 0x03, 0xbf, 0xc9, 0x1b, 0x0e, 0xb6}, {0xff, 0xff, 0x9f, 0x31, 0xa9, 0x5f, 0x63, 0xb2}};

// Reads stored bytes, lowest mantissa byte first and exponent last. The mantissa moves up one byte
// to make room for the carry byte, and its leading bit is set here because the stored form uses
// that place for the sign.
template <class F, std::size_t N>
mbf::Den<F> fromBytes(const uint8_t (&b)[N]) {
    Wide man = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) man |= Wide{b[i]} << (8 * (i + 1));
    return {b[N - 1], static_cast<typename F::Man>(man) | F::kDenMask, false};
}

// Comparing exponents first is right only for mantissas whose leading bit is set; the sign is
// ignored, so callers pass magnitudes.
template <class F>
bool greater(const mbf::Den<F>& l, const mbf::Den<F>& r) {
    return l.exp != r.exp ? l.exp > r.exp : l.man > r.man;
}

template <class F>
mbf::Den<F> applyCarry(mbf::Den<F> d) {
    if ((d.man & 0xff) > 0x7f) d.man += 0x100;
    if (d.man >= F::kDenMask * 2) {
        ++d.exp;
        d.man >>= 1;
    }
    d.man &= ~typename F::Man{0xff};
    return d;
}

// The value as a whole number of `digits` digits times a power of ten.
template <class F>
void toDecimal(const Precision<F>& p, mbf::Den<F> d, long long& mantissa, int& exp10) {
    const mbf::Den<F> top = fromBytes<F>(p.limTop), bottom = fromBytes<F>(p.limBot);
    exp10 = 0;
    while (greater(d, top)) {
        d = mbf::divideByTen(d);
        ++exp10;
    }
    d = applyCarry(d);
    while (greater(bottom, d)) {
        d = mbf::timesTen(d);
        --exp10;
    }
    d = applyCarry(d);
    const int shift = d.exp - F::kBias;
    Wide man = shift > 0 ? Wide{d.man} << shift : Wide{d.man} >> -shift;
    // The low byte holds the fraction: with its half bit set, adding another half carries into the
    // whole number, so 0x280 (2.5) becomes 0x300, which is 3.
    if (man & 0x80) man += 0x80;
    mantissa = static_cast<long long>(man >> 8);
}

template <class F>
std::string floatText(const Precision<F>& p, mbf::Den<F> d, bool negative, char expSign) {
    std::string out = negative ? "-" : " ";
    long long mantissa = 0;
    int exp10 = 0;
    toDecimal(p, d, mantissa, exp10);
    std::string digits = std::to_string(mantissa);
    if (static_cast<int>(digits.size()) < p.digits)
        digits.insert(0, static_cast<size_t>(p.digits) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    exp10 += p.digits - 1;
    const int length = static_cast<int>(digits.size());
    // For a single, mantissa 1500000 with exp10 -6 leaves digits 15 and exponent 0, written 1.5.
    // Exponent 7 passes the first test and gives 1E+07; a lone digit at exponent -8 makes 1 + 8 >
    // 8 and gives 1E-08.
    if (exp10 > p.digits - 1 || length - exp10 > p.digits + 1) {
        out += digits.substr(0, 1);
        if (length > 1) out += "." + digits.substr(1);
        out += expSign;
        out += exp10 < 0 ? '-' : '+';
        const std::string e = std::to_string(std::abs(exp10));
        out += (e.size() < 2 ? "0" : "") + e;
        return out;
    }
    const int point = exp10 + 1;
    if (point >= length) out += digits + std::string(static_cast<size_t>(point - length), '0');
    else if (point > 0)
        out += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    else out += "." + std::string(static_cast<size_t>(-point), '0') + digits;
    return out;
}

}  // namespace

std::string numberText(const Value& v) {
    switch (v.type) {
    case BasicType::Integer: {
        const long n = std::lround(v.number);
        return (n < 0 ? "" : " ") + std::to_string(n);
    }
    case BasicType::Single: {
        double f = v.number;
        // Zero returns here, since multiplying it by ten would never bring it up to the lower
        // bound.
        if (f == 0 || std::isnan(f)) return " 0";
        // Values are kept within the format's range; an infinity cannot
        // reach here from a program, and prints as the largest.
        if (std::isinf(f)) f = std::copysign(kSingleMost, f);
        return floatText(kSingle, mbfSingleDen(std::fabs(f)), f < 0, 'E');
    }
    case BasicType::Double: {
        if (v.mbf.isZero()) return " 0";
        return floatText(kDouble, mbfDoubleDen(v.mbf.magnitude()), v.mbf.negative(), 'D');
    }
    case BasicType::String: return v.text;
    }
    return {};
}

}  // namespace tessaro
