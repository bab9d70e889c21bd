/*
 * Does BASIC's double arithmetic on the packed eight bytes and converts to and from machine
 * doubles, singles, whole numbers and text. An operation takes its operands apart with
 * denormalise(), runs the shared template of mbf_den.h, and lets normalise() round and pack the
 * result. A zero is known by its exponent byte alone, since denormalise() sets the leading
 * mantissa bit regardless.
 */
#include "basic/mbf_double.h"

#include <cmath>

#include "basic/mbf_den.h"
#include "basic/mbf_single.h"

namespace tessaro {

namespace {

using mbf::Wide;
using F = mbf::DoubleFormat;
using Den = mbf::Den<F>;

constexpr int kBias = F::kBias;
constexpr uint64_t kSignBit = uint64_t{1} << 55;
constexpr uint64_t kMask = 0xffffffffffffffu, kPositiveMask = 0x7fffffffffffffu;

// The OR puts the implied leading 1 where the sign bit was stored; the sign travels separately.
Den denormalise(MbfDouble d) {
    return {d.exponent(), (Wide{d.bits & kMask} << 8) | F::kDenMask, d.negative()};
}

MbfDouble largest(bool neg) {
    return neg ? kMbfDoubleMost.negated() : kMbfDoubleMost;
}

// The stored form of a 56-bit mantissa and an exponent: past 255 the
// largest (an overflow); at 0 or below an exponent byte of 0 with the
// mantissa bits left as they were, as BASIC leaves them.
MbfDouble pack(int exp, uint64_t man, bool neg, bool& overflow) {
    // The flag is only set here, never cleared, so callers clear it first.
    if (exp > 255) {
        overflow = true;
        return largest(neg);
    }
    // The leading 1 of the mantissa sits exactly on the sign's bit: left in place it stores a
    // minus, masked off a plus.
    const uint64_t stored = man & (neg ? kMask : kPositiveMask);
    return {stored | (exp > 0 ? uint64_t(exp) << 56 : 0)};
}

MbfDouble normalise(const Den& d, bool& overflow) {
    overflow = false;
    const Den r = mbf::rounded(d);
    if (r.man == 0) return {};
    return pack(r.exp, static_cast<uint64_t>(r.man >> 8), r.neg, overflow);
}

// A whole number in the format, its low bits dropped (not rounded) past the
// mantissa's 56.
MbfDouble fromWhole(Wide n, bool neg, bool& overflow) {
    overflow = false;
    if (n == 0) return {};
    int exp = kBias;
    while (n <= kPositiveMask) {
        --exp;
        n <<= 1;
    }
    while (n > kMask) {
        ++exp;
        n >>= 1;
    }
    return pack(exp, static_cast<uint64_t>(n), neg, overflow);
}

constexpr MbfDouble kOne{0x8100000000000000u};

}  // namespace

Den mbfDoubleDen(MbfDouble d) {
    return denormalise(d);
}

MbfDouble mbfDoubleOf(double v) {
    const bool neg = std::signbit(v);
    if (std::isnan(v)) return {};
    if (v == 0) return {neg ? kSignBit : 0};
    if (std::isinf(v)) return largest(neg);
    int e = 0;
    // The fraction lies from 0.5 up to 1, so scaling by 2^56 sets the top mantissa bit as pack()
    // needs. For 1.0 it is 0.5 with e 1, giving exponent byte 129, the 0x81 of kOne.
    const double fraction = std::frexp(std::fabs(v), &e);
    const auto man = static_cast<uint64_t>(std::ldexp(fraction, 56));
    if (e + 128 <= 0) return {neg ? kSignBit : 0};
    bool overflow = false;
    return pack(e + 128, man, neg, overflow);
}

double machineValue(MbfDouble d) {
    if (d.isZero()) return d.negative() ? -0.0 : 0.0;
    const double v = std::ldexp(static_cast<double>(d.mantissa()), d.exponent() - kBias);
    return d.negative() ? -v : v;
}

MbfDouble mbfDoubleAdd(MbfDouble a, MbfDouble b, bool& overflow) {
    return normalise(mbf::add(denormalise(a), denormalise(b)), overflow);
}

MbfDouble mbfDoubleSubtract(MbfDouble a, MbfDouble b, bool& overflow) {
    return mbfDoubleAdd(a, b.negated(), overflow);
}

MbfDouble mbfDoubleMultiply(MbfDouble a, MbfDouble b, bool& overflow) {
    overflow = false;
    // The template's scaling is meant for nonzero operands, so zeros must not reach it.
    if (a.isZero() || b.isZero()) return {};
    return normalise(mbf::multiply(denormalise(a), denormalise(b)), overflow);
}

MbfDouble mbfDoubleDivide(MbfDouble a, MbfDouble b, bool& overflow) {
    overflow = false;
    if (a.isZero()) return a;
    return normalise(mbf::divide(denormalise(a), denormalise(b)), overflow);
}

int mbfDoubleCompare(MbfDouble a, MbfDouble b) {
    if (a.isZero() && b.isZero()) return 0;
    if (a.isZero()) return b.negative() ? 1 : -1;
    // With b zero or the signs different, the sign of a settles the order.
    if (b.isZero() || a.negative() != b.negative()) return a.negative() ? -1 : 1;
    // Of one sign, the magnitudes order as their bytes do.
    const uint64_t l = a.magnitude().bits, r = b.magnitude().bits;
    const int c = l < r ? -1 : l > r ? 1 : 0;
    return a.negative() ? -c : c;
}

double mbfDoubleToSingle(MbfDouble d, bool& overflow) {
    overflow = false;
    if (d.isZero()) return 0;
    // The single's own bytes are the double's top four; the byte below them
    // is its carry byte.
    const uint64_t man = (((d.bits >> 32) & 0xffffff) << 8 | mbf::SingleFormat::kDenMask) + ((d.bits >> 24) & 0xff);
    return mbfSingleOfDen({d.exponent(), man, d.negative()}, overflow);
}

bool mbfDoubleToWhole(MbfDouble d, long long& whole) {
    const int shift = d.exponent() - kBias;
    if (shift > 0) return false;
    const Wide den = Wide{d.mantissa()} << 8;
    // Eight fraction bits are kept below the whole part. 2.5 becomes 0x280; bit 0x80 is set, so
    // adding 0x80 gives 0x300 and the result is 3. The test for 128 avoids an undefined shift and
    // also turns a zero, whose shift is 184, into 0.
    Wide man = -shift >= 128 ? 0 : den >> -shift;
    if (man & 0x80) man += 0x80;
    const auto n = static_cast<long long>(man >> 8);
    whole = d.negative() ? -n : n;
    return true;
}

MbfDouble mbfDoubleTruncate(MbfDouble d) {
    if (d.isZero()) return {};
    // The shift is the number of mantissa bits below the point, 54 for 2.5; at none or fewer the
    // number is already whole.
    const int shift = kBias - d.exponent();
    if (shift <= 0) return d;
    bool overflow = false;
    return fromWhole(shift >= 64 ? 0 : d.mantissa() >> shift, d.negative(), overflow);
}

MbfDouble mbfDoubleFloor(MbfDouble d) {
    const MbfDouble t = mbfDoubleTruncate(d);
    // Truncation already rounds a positive number down. A negative one with a fraction needs one
    // less: -2.5 truncates to -2 and becomes -3.
    if (!d.negative() || mbfDoubleCompare(t, d) == 0) return t;
    bool overflow = false;
    return mbfDoubleSubtract(t, kOne, overflow);
}

MbfDouble mbfDoubleOfText(std::string_view text, bool& overflow) {
    overflow = false;
    const mbf::DecimalText t = mbf::decimalOfText(text);
    // This must come before the scaling, which cannot take digits that were cut short.
    if (t.tooLong) {
        overflow = true;
        return largest(t.neg);
    }
    return normalise(mbf::scaledDecimal<F>(t), overflow);
}

}  // namespace tessaro
