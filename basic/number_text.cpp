#include "basic/number_text.h"

#include "basic/number_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tessaro {

namespace {

__extension__ typedef unsigned __int128 Wide;

// A float in the form GW-BASIC's decimal conversion works on: the mantissa
// with its leading bit, shifted left by a carry byte, and the biased binary
// exponent of the Microsoft format.
struct Den {
    int exp;
    Wide man;
};

struct Precision {
    int bias;
    int size;  // bytes of the stored form
    int digits;
    Wide denMask, denUpper, carryMask;
    uint8_t ten[8], limTop[8], limBot[8];
};

constexpr Precision kSingle{152,
                            4,
                            7,
                            Wide{1} << 31,
                            Wide{1} << 32,
                            0xffffff00u,
                            {0x00, 0x00, 0x20, 0x84},
                            {0x7f, 0x96, 0x18, 0x98},
                            {0xff, 0x23, 0x74, 0x94}};
constexpr Precision kDouble{184,
                            8,
                            16,
                            Wide{1} << 63,
                            Wide{1} << 64,
                            0xffffffffffffff00u,
                            {0, 0, 0, 0, 0, 0, 0x20, 0x84},
                            {0xff, 0xff, 0x03, 0xbf, 0xc9, 0x1b, 0x0e, 0xb6},
                            {0xff, 0xff, 0x9f, 0x31, 0xa9, 0x5f, 0x63, 0xb2}};

Den fromBytes(const Precision& p, const uint8_t* b) {
    Wide man = 0;
    for (int i = 0; i < p.size - 1; ++i) man |= Wide{b[i]} << (8 * (i + 1));
    return {b[p.size - 1], man | p.denMask};
}

// The magnitude of a non-zero single: the format keeps 2^(e-1) <= |v| < 2^e
// as exponent e + 128.
Den singleFromValue(double v) {
    int e = 0;
    const double fraction = std::frexp(std::fabs(v), &e);
    return {e + 128, static_cast<Wide>(std::ldexp(fraction, 24)) << 8};
}

bool greater(const Den& l, const Den& r) {
    return l.exp != r.exp ? l.exp > r.exp : l.man > r.man;
}

Den applyCarry(const Precision& p, Den d) {
    if ((d.man & 0xff) > 0x7f) d.man += 0x100;
    if (d.man >= p.denUpper) {
        ++d.exp;
        d.man >>= 1;
    }
    d.man &= ~Wide{0xff};
    return d;
}

Den divide(const Precision& p, Den l, Den r) {
    l.exp -= r.exp - p.bias - 8;
    Wide work = l.man, quotient = 0;
    ++l.exp;
    while (r.man > 0) {
        quotient <<= 1;
        --l.exp;
        if (work > r.man) {
            work -= r.man;
            quotient += 1;
        }
        r.man >>= 1;
    }
    return {l.exp, quotient};
}

Den divideByTen(const Precision& p, Den d) {
    d = divide(p, d, fromBytes(p, p.ten));
    while (d.man < p.denMask) {
        --d.exp;
        d.man <<= 1;
    }
    return d;
}

// The sum of two positive values, with GW-BASIC's tie-breaking bit.
Den add(const Precision& p, Den l, Den r) {
    if (l.exp > r.exp || (l.exp == r.exp && l.man > r.man)) std::swap(l, r);
    const int shift = r.exp - l.exp;
    const bool zeroFlag = shift >= 128 || (l.man & ((Wide{1} << shift) - 1)) == 0;
    l.man = shift >= 128 ? 0 : l.man >> shift;
    Wide man = l.man + r.man;
    int exp = r.exp;
    if (man >= p.denUpper) {
        ++exp;
        man >>= 1;
    }
    if (!zeroFlag) man |= 1;
    return {exp, man};
}

Den timesTen(const Precision& p, const Den& d) {
    return add(p, {d.exp + 1, d.man}, {d.exp + 3, d.man});
}

// The value as a whole number of `digits` digits times a power of ten.
void toDecimal(const Precision& p, Den d, long long& mantissa, int& exp10) {
    const Den top = fromBytes(p, p.limTop), bottom = fromBytes(p, p.limBot);
    exp10 = 0;
    while (greater(d, top)) {
        d = divideByTen(p, d);
        ++exp10;
    }
    d = applyCarry(p, d);
    while (greater(bottom, d)) {
        d = timesTen(p, d);
        --exp10;
    }
    d = applyCarry(p, d);
    const int shift = d.exp - p.bias;
    Wide man = shift > 0 ? d.man << shift : d.man >> -shift;
    if (man & 0x80) man += 0x80;
    mantissa = static_cast<long long>(man >> 8);
}

std::string floatText(const Precision& p, Den d, bool negative, char expSign) {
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
        if (f == 0 || std::isnan(f)) return " 0";
        // Values are kept within the format's range; an infinity cannot
        // reach here from a program, and prints as the largest.
        if (std::isinf(f)) f = std::copysign(kSingleMost, f);
        return floatText(kSingle, singleFromValue(f), f < 0, 'E');
    }
    case BasicType::Double: {
        if (v.mbf.isZero()) return " 0";
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(v.mbf.bits >> (8 * i));
        return floatText(kDouble, fromBytes(kDouble, bytes), v.mbf.negative(), 'D');
    }
    case BasicType::String: return v.text;
    }
    return {};
}

}  // namespace tessaro
