#include "basic/mbf_single.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "basic/number_rules.h"

namespace tessaro {

namespace {

constexpr int kBias = 152;
constexpr uint64_t kDenMask = 0x80000000u, kDenUpper = kDenMask * 2, kCarryMask = 0xffffff00u;

// A single taken apart: the 24-bit mantissa with its top bit, shifted left
// by a carry byte, the format's exponent byte (0 for zero) and the sign;
// its value is man * 2^(exp - 160).
struct Den {
    int exp;
    uint64_t man;
    bool neg;
};

Den fromValue(double v) {
    if (v == 0) return {0, kDenMask, false};
    int e = 0;
    const double fraction = std::frexp(std::fabs(v), &e);
    return {e + 128, static_cast<uint64_t>(std::ldexp(fraction, 24)) << 8, v < 0};
}

double normalise(int exp, uint64_t man, bool neg, bool& overflow) {
    overflow = false;
    if (man == 0 || exp <= 0) return 0;
    while (man < kDenMask - 1) {
        --exp;
        man <<= 1;
    }
    // Halves to even.
    const bool up = (man & 0xff) > 0x80 || ((man & 0xff) == 0x80 && (man & 0x100));
    man = (man & kCarryMask) + (up ? 0x100 : 0);
    if (man >= kDenUpper) {
        ++exp;
        man >>= 1;
    }
    if (exp > 255) {
        overflow = true;
        return neg ? -kSingleMost : kSingleMost;
    }
    if (exp <= 0) return 0;
    const double v = std::ldexp(static_cast<double>(man >> 8), exp - kBias);
    return neg ? -v : v;
}

double add(Den l, Den r, bool& overflow) {
    overflow = false;
    if (r.exp == 0) return normalise(l.exp, l.man, l.neg, overflow);
    if (l.exp == 0) return normalise(r.exp, r.man, r.neg, overflow);
    if (l.exp > r.exp || (l.exp == r.exp && l.man > r.man)) std::swap(l, r);
    const int shift = r.exp - l.exp;
    // Set only when the bits lost in matching the exponents were all 0.
    const bool zeroFlag = shift >= 64 ? l.man == 0 : (l.man & ((uint64_t{1} << shift) - 1)) == 0;
    const bool subtract = l.neg != r.neg;
    const uint64_t lman = shift >= 64 ? 0 : l.man >> shift;
    int exp = r.exp;
    if ((lman < 0x80 || (lman == 0x80 && zeroFlag)) && subtract) return normalise(r.exp, r.man, r.neg, overflow);
    uint64_t man;
    bool neg;
    if (!subtract) {
        man = lman + r.man;
        neg = l.neg;
        if (man >= kDenUpper) {
            ++exp;
            man >>= 1;
        }
    } else {
        man = r.man - lman;
        neg = r.neg;
    }
    // The tie-break of rounding after dropped bits, and GW-BASIC's rounding of a difference.
    if (!zeroFlag && !subtract) man |= 1;
    if (subtract && (man & 0x1c0) == 0x80 && (man & 0x1df) != 0x80) man &= kCarryMask + 0x7f;
    return normalise(exp, man, neg, overflow);
}

}  // namespace

double mbfAdd(double a, double b, bool& overflow) {
    return add(fromValue(a), fromValue(b), overflow);
}

double mbfSubtract(double a, double b, bool& overflow) {
    Den r = fromValue(b);
    r.neg = !r.neg;
    return add(fromValue(a), r, overflow);
}

double mbfMultiply(double a, double b, bool& overflow) {
    overflow = false;
    if (a == 0 || b == 0) return 0;
    const Den l = fromValue(a), r = fromValue(b);
    int exp = l.exp + r.exp - kBias - 8;
    uint64_t man = l.man * r.man;
    if (exp < -31) return 0;
    // Some precision is dropped first: the product is brought to 28 bits.
    while (man <= (kDenMask >> 4)) {
        --exp;
        man <<= 1;
    }
    while (man > (kDenUpper >> 4)) {
        ++exp;
        man >>= 1;
    }
    if ((man & 0xf) == 0x9) man &= kCarryMask + 0xfe;
    return normalise(exp, man, l.neg != r.neg, overflow);
}

double mbfDivide(double a, double b, bool& overflow) {
    overflow = false;
    if (a == 0) return a;
    const Den l = fromValue(a);
    Den r = fromValue(b);
    int exp = l.exp - (r.exp - kBias - 8) + 1;
    uint64_t work = l.man, man = 0;
    while (r.man > 0) {
        man <<= 1;
        --exp;
        if (work > r.man) {
            work -= r.man;
            man += 1;
        }
        r.man >>= 1;
    }
    return normalise(exp, man, l.neg != r.neg, overflow);
}

}  // namespace tessaro
