#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace tessaro::mbf {

__extension__ typedef unsigned __int128 Wide;

// The two float formats of BASIC: a mantissa of kManBits bits (the leading
// 1 implied when stored) and an exponent byte with the bias kBias. Their
// arithmetic below is one piece of code, computed on the mantissa shifted
// left by a carry byte (kDenMask is its top bit) in a Man wide enough for a
// product of two.
struct SingleFormat {
    using Man = uint64_t;
    static constexpr int kManBits = 24, kBias = 152;
    static constexpr Man kDenMask = 0x80000000u, kCarryMask = 0xffffff00u;
};
struct DoubleFormat {
    using Man = Wide;
    static constexpr int kManBits = 56, kBias = 184;
    static constexpr Man kDenMask = Wide{1} << 63, kCarryMask = 0xffffffffffffff00u;
};

// A number taken apart: the mantissa with its top bit, shifted left by the
// carry byte, the exponent byte (0 for zero) and the sign; its value is
// man * 2^(exp - kBias - 8).
template <class F>
struct Den {
    int exp;
    typename F::Man man;
    bool neg;
};

// The mantissa shifted up to its top bit and rounded on its carry byte,
// halves to even; zero (exp and man 0) for a zero mantissa or exponent. The
// exponent may end past 255 or at 0 or below: the format's packing decides.
template <class F>
inline Den<F> rounded(Den<F> d) {
    if (d.man == 0 || d.exp <= 0) return {0, 0, d.neg};
    while (d.man < F::kDenMask - 1) {
        --d.exp;
        d.man <<= 1;
    }
    const unsigned low = static_cast<unsigned>(d.man & 0xff);
    const bool up = low > 0x80 || (low == 0x80 && (d.man & 0x100));
    d.man = (d.man & F::kCarryMask) + (up ? 0x100 : 0);
    if (d.man >= F::kDenMask * 2) {
        ++d.exp;
        d.man >>= 1;
    }
    return d;
}

template <class F>
inline Den<F> add(Den<F> l, Den<F> r) {
    using Man = typename F::Man;
    constexpr int kWidth = sizeof(Man) * 8;
    if (r.exp == 0) return l;
    if (l.exp == 0) return r;
    if (l.exp > r.exp || (l.exp == r.exp && l.man > r.man)) std::swap(l, r);
    const int shift = r.exp - l.exp;
    // Set only when the bits lost in matching the exponents were all 0.
    const bool zeroFlag = shift >= kWidth ? l.man == 0 : (l.man & ((Man{1} << shift) - 1)) == 0;
    const bool subtract = l.neg != r.neg;
    const Man lman = shift >= kWidth ? 0 : l.man >> shift;
    if ((lman < 0x80 || (lman == 0x80 && zeroFlag)) && subtract) return r;
    Den<F> d{r.exp, 0, r.neg};
    if (!subtract) {
        d.man = lman + r.man;
        d.neg = l.neg;
        if (d.man >= F::kDenMask * 2) {
            ++d.exp;
            d.man >>= 1;
        }
    } else {
        d.man = r.man - lman;
    }
    // The tie-break of rounding after dropped bits, and GW-BASIC's rounding of a difference.
    if (!zeroFlag && !subtract) d.man |= 1;
    if (subtract && (d.man & 0x1c0) == 0x80 && (d.man & 0x1df) != 0x80) d.man &= F::kCarryMask + 0x7f;
    return d;
}

// Both operands nonzero.
template <class F>
inline Den<F> multiply(Den<F> l, Den<F> r) {
    int exp = l.exp + r.exp - F::kBias - 8;
    if (exp < -31) return {0, 0, false};
    typename F::Man man = l.man * r.man;
    // Some precision is dropped first: the product is brought to four bits
    // past the carry byte.
    while (man <= (F::kDenMask >> 4)) {
        --exp;
        man <<= 1;
    }
    while (man > (F::kDenMask >> 3)) {
        ++exp;
        man >>= 1;
    }
    if ((man & 0xf) == 0x9) man &= F::kCarryMask + 0xfe;
    return {exp, man, l.neg != r.neg};
}

// Long division of the mantissas, one quotient bit a step; a step
// subtracts only when the rest is strictly greater, as BASIC's does.
template <class F>
inline Den<F> divide(Den<F> l, Den<F> r) {
    int exp = l.exp - (r.exp - F::kBias - 8) + 1;
    typename F::Man work = l.man, man = 0;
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

template <class F>
Den<F> divideByTen(Den<F> d) {
    const Den<F> ten{132, typename F::Man{10} << (F::kManBits + 4), false};
    d = divide(d, ten);
    while (d.man < F::kDenMask) {
        --d.exp;
        d.man <<= 1;
    }
    return d;
}

// 10x as 2(x + 4x).
template <class F>
Den<F> timesTen(const Den<F>& d) {
    return add<F>({d.exp + 1, d.man, d.neg}, {d.exp + 3, d.man, d.neg});
}

// A decimal number's text as BASIC reads it: its digits as one whole
// number and the power of ten it is scaled by.
struct DecimalText {
    Wide digits = 0;
    long exp10 = 0;
    bool neg = false;
    // The whole number reached 2^127: past both formats.
    bool tooLong = false;
};

// Digits with a point, an exponent after E or D, a sign, blanks anywhere;
// reading stops at the first other character, and a separator character
// makes the whole number 0.
DecimalText decimalOfText(std::string_view text);

// The number as BASIC builds it from its decimal: the whole number in the
// format (its low bits dropped, not rounded), then divided or multiplied by
// ten once a power, each step kept to the carry byte. A zero is zero
// whatever its exponent, as in GW-BASIC (PC-BASIC scales it with its leading
// bit taken as set, so that its 0E5 is 1.469368E-34). To be rounded() and
// packed; not for a text that is tooLong.
template <class F>
Den<F> scaledDecimal(const DecimalText& t) {
    // Beyond these exponents a scaling by ten can only overflow, or only
    // end at zero: the loop over a long exponent stops there.
    constexpr int kScaledPastTop = 400, kScaledPastBottom = -400;
    if (t.digits == 0) return {0, 0, t.neg};
    Wide n = t.digits;
    int exp = F::kBias;
    constexpr Wide kTop = Wide{1} << F::kManBits;
    while (n < kTop / 2) {
        --exp;
        n <<= 1;
    }
    while (n >= kTop) {
        ++exp;
        n >>= 1;
    }
    Den<F> d{exp, static_cast<typename F::Man>(n) << 8, t.neg};
    long exp10 = t.exp10;
    for (; exp10 < 0 && d.exp > kScaledPastBottom; ++exp10) d = divideByTen(d);
    for (; exp10 > 0 && d.exp < kScaledPastTop; --exp10) d = timesTen(d);
    return d;
}

}  // namespace tessaro::mbf
