#include "basic/mbf_double.h"

#include <cmath>
#include <utility>

namespace tessaro {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int kBias = 184;
constexpr uint64_t kSignBit = uint64_t{1} << 55;
constexpr uint64_t kMask = 0xffffffffffffffu, kPositiveMask = 0x7fffffffffffffu;
constexpr Wide kDenMask = Wide{1} << 63, kDenUpper = Wide{1} << 64;
constexpr uint64_t kCarryMask = 0xffffffffffffff00u;
// Beyond these exponents a decimal's scaling by ten can only overflow, or
// only end at zero: the loop over a long exponent stops there.
constexpr int kScaledPastTop = 400, kScaledPastBottom = -400;

// A double taken apart: the mantissa with its top bit, shifted left by a
// carry byte, the exponent byte (0 for zero) and the sign; its value is
// man * 2^(exp - 192).
struct Den {
    int exp;
    Wide man;
    bool neg;
};

Den denormalise(MbfDouble d) {
    return {d.exponent(), (Wide{d.bits & kMask} << 8) | kDenMask, d.negative()};
}

MbfDouble largest(bool neg) {
    return neg ? kMbfDoubleMost.negated() : kMbfDoubleMost;
}

// The stored form of a 56-bit mantissa and an exponent: past 255 the
// largest (an overflow); at 0 or below an exponent byte of 0 with the
// mantissa bits left as they were, as BASIC leaves them.
MbfDouble pack(int exp, uint64_t man, bool neg, bool& overflow) {
    if (exp > 255) {
        overflow = true;
        return largest(neg);
    }
    const uint64_t stored = man & (neg ? kMask : kPositiveMask);
    return {stored | (exp > 0 ? uint64_t(exp) << 56 : 0)};
}

MbfDouble normalise(int exp, Wide man, bool neg, bool& overflow) {
    overflow = false;
    if (man == 0 || exp <= 0) return {};
    while (man < kDenMask - 1) {
        --exp;
        man <<= 1;
    }
    // Halves to even.
    const unsigned low = static_cast<unsigned>(man & 0xff);
    const bool up = low > 0x80 || (low == 0x80 && (man & 0x100));
    man = (man & kCarryMask) + (up ? 0x100 : 0);
    if (man >= kDenUpper) {
        ++exp;
        man >>= 1;
    }
    return pack(exp, static_cast<uint64_t>(man >> 8), neg, overflow);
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

Den add(Den l, Den r) {
    if (r.exp == 0) return l;
    if (l.exp == 0) return r;
    if (l.exp > r.exp || (l.exp == r.exp && l.man > r.man)) std::swap(l, r);
    const int shift = r.exp - l.exp;
    // Set only when the bits lost in matching the exponents were all 0.
    const bool zeroFlag = shift >= 128 ? l.man == 0 : (l.man & ((Wide{1} << shift) - 1)) == 0;
    const bool subtract = l.neg != r.neg;
    const Wide lman = shift >= 128 ? 0 : l.man >> shift;
    if ((lman < 0x80 || (lman == 0x80 && zeroFlag)) && subtract) return r;
    int exp = r.exp;
    Wide man;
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
    if (subtract && (man & 0x1c0) == 0x80 && (man & 0x1df) != 0x80) man &= Wide{kCarryMask + 0x7f};
    return {exp, man, neg};
}

// Long division of the mantissas, one quotient bit a step; a step
// subtracts only when the rest is strictly greater, as BASIC's does.
Den divide(Den l, Den r) {
    int exp = l.exp - (r.exp - kBias - 8) + 1;
    Wide work = l.man, man = 0;
    while (r.man > 0) {
        man <<= 1;
        --exp;
        if (work > r.man) {
            work -= r.man;
            man += 1;
        }
        r.man >>= 1;
    }
    return {exp, man, l.neg != r.neg};
}

constexpr MbfDouble kTen{0x8420000000000000u};
constexpr MbfDouble kOne{0x8100000000000000u};

Den divideByTen(Den d) {
    d = divide(d, denormalise(kTen));
    while (d.man < kDenMask) {
        --d.exp;
        d.man <<= 1;
    }
    return d;
}

// 10x as 2(x + 4x).
Den timesTen(const Den& d) {
    return add({d.exp + 1, d.man, d.neg}, {d.exp + 3, d.man, d.neg});
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

MbfDouble mbfDoubleOf(double v) {
    const bool neg = std::signbit(v);
    if (std::isnan(v)) return {};
    if (v == 0) return {neg ? kSignBit : 0};
    if (std::isinf(v)) return largest(neg);
    int e = 0;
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
    const Den d = add(denormalise(a), denormalise(b));
    return normalise(d.exp, d.man, d.neg, overflow);
}

MbfDouble mbfDoubleSubtract(MbfDouble a, MbfDouble b, bool& overflow) {
    return mbfDoubleAdd(a, b.negated(), overflow);
}

MbfDouble mbfDoubleMultiply(MbfDouble a, MbfDouble b, bool& overflow) {
    overflow = false;
    if (a.isZero() || b.isZero()) return {};
    const Den l = denormalise(a), r = denormalise(b);
    int exp = l.exp + r.exp - kBias - 8;
    if (exp < -31) return {};
    Wide man = l.man * r.man;
    // Some precision is dropped first: the product is brought to 60 bits.
    while (man <= (kDenMask >> 4)) {
        --exp;
        man <<= 1;
    }
    while (man > (kDenUpper >> 4)) {
        ++exp;
        man >>= 1;
    }
    if ((man & 0xf) == 0x9) man &= Wide{kCarryMask + 0xfe};
    return normalise(exp, man, l.neg != r.neg, overflow);
}

MbfDouble mbfDoubleDivide(MbfDouble a, MbfDouble b, bool& overflow) {
    overflow = false;
    if (a.isZero()) return a;
    const Den d = divide(denormalise(a), denormalise(b));
    return normalise(d.exp, d.man, d.neg, overflow);
}

int mbfDoubleCompare(MbfDouble a, MbfDouble b) {
    if (a.isZero() && b.isZero()) return 0;
    if (a.isZero()) return b.negative() ? 1 : -1;
    if (b.isZero() || a.negative() != b.negative()) return a.negative() ? -1 : 1;
    // Of one sign, the magnitudes order as their bytes do.
    const uint64_t l = a.magnitude().bits, r = b.magnitude().bits;
    const int c = l < r ? -1 : l > r ? 1 : 0;
    return a.negative() ? -c : c;
}

double mbfDoubleToSingle(MbfDouble d, bool& overflow) {
    overflow = false;
    int exp = d.exponent();
    if (exp == 0) return 0;
    // The single's own bytes are the double's top four; the byte below them
    // is its carry byte.
    uint64_t man = (((d.bits >> 32) & 0xffffff) << 8 | 0x80000000u) + ((d.bits >> 24) & 0xff);
    const unsigned low = man & 0xff;
    const bool up = low > 0x80 || (low == 0x80 && (man & 0x100));
    man = (man & 0xffffff00u) + (up ? 0x100 : 0);
    if (man >= (uint64_t{1} << 32)) {
        ++exp;
        man >>= 1;
    }
    if (exp > 255) {
        overflow = true;
        man = 0xffffff00u;
        exp = 255;
    }
    const double v = std::ldexp(static_cast<double>(man >> 8), exp - 152);
    return d.negative() ? -v : v;
}

bool mbfDoubleToWhole(MbfDouble d, long long& whole) {
    const int shift = d.exponent() - kBias;
    if (shift > 0) return false;
    const Wide den = Wide{d.mantissa()} << 8;
    Wide man = -shift >= 128 ? 0 : den >> -shift;
    if (man & 0x80) man += 0x80;
    const auto n = static_cast<long long>(man >> 8);
    whole = d.negative() ? -n : n;
    return true;
}

MbfDouble mbfDoubleTruncate(MbfDouble d) {
    if (d.isZero()) return {};
    const int shift = kBias - d.exponent();
    if (shift <= 0) return d;
    bool overflow = false;
    return fromWhole(shift >= 64 ? 0 : d.mantissa() >> shift, d.negative(), overflow);
}

MbfDouble mbfDoubleFloor(MbfDouble d) {
    const MbfDouble t = mbfDoubleTruncate(d);
    if (!d.negative() || mbfDoubleCompare(t, d) == 0) return t;
    bool overflow = false;
    return mbfDoubleSubtract(t, kOne, overflow);
}

MbfDouble mbfDoubleOfText(std::string_view text, bool& overflow) {
    overflow = false;
    // The digits read as one whole number, scaled by a power of ten; past
    // 2^127 the whole number is already beyond the format.
    constexpr Wide kPastFormat = Wide{1} << 127;
    Wide mantissa = 0;
    bool tooLong = false, neg = false, signRead = false, exponentPart = false, exponentSignRead = false;
    bool exponentNeg = false, point = false;
    long exp10 = 0, exponent = 0;
    for (const char c : text) {
        if (isBlank(c)) continue;
        // A separator character makes the whole number 0.
        if (c == '\x1c' || c == '\x1d' || c == '\x1f') return {};
        if (!signRead) {
            signRead = true;
            if (c == '+' || c == '-') {
                neg = c == '-';
                continue;
            }
        }
        if (!exponentPart) {
            if (isDigit(c)) {
                if (!tooLong) {
                    mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                    tooLong = mantissa >= kPastFormat;
                }
                if (point) --exp10;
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
        exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    }
    exp10 += exponentNeg ? -exponent : exponent;
    if (tooLong) {
        overflow = true;
        return largest(neg);
    }
    // The whole number first, then a division or multiplication by ten at a
    // time, each rounded as BASIC rounds it; a zero is scaled as any other
    // number, its leading bit taken as set.
    Den den = denormalise(fromWhole(mantissa, neg, overflow));
    for (; exp10 < 0 && den.exp > kScaledPastBottom; ++exp10) den = divideByTen(den);
    for (; exp10 > 0 && den.exp < kScaledPastTop; --exp10) den = timesTen(den);
    return normalise(den.exp, den.man, den.neg, overflow);
}

}  // namespace tessaro
