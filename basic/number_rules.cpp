#include "basic/number_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "basic/basic_error.h"
#include "basic/mbf_double.h"
#include "basic/mbf_single.h"

namespace tessaro {

int roundToInteger(const Value& v) {
    if (v.isString()) throw BasicError{kTypeMismatch};
    if (v.type == BasicType::Double) {
        long long whole = 0;
        if (!mbfDoubleToWhole(v.mbf, whole) || whole < -32768 || whole > 32767) throw BasicError{kOverflow};
        return static_cast<int>(whole);
    }
    const double r = std::round(v.number);
    if (!(r >= -32768 && r <= 32767)) throw BasicError{kOverflow};
    return static_cast<int>(r);
}

double singleValue(const Value& v, bool& overflow) {
    overflow = false;
    return v.type == BasicType::Double ? mbfDoubleToSingle(v.mbf, overflow) : v.number;
}

double truncateToSingle(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    // As PC-BASIC converts: the binary exponent taken towards zero, so that
    // below 2^23 the mantissa keeps 23 bits, above it 24.
    const double magnitude = std::fabs(v);
    const int exp = static_cast<int>(std::trunc(std::log2(magnitude) - 23));
    double mantissa = std::trunc(std::ldexp(magnitude, -exp));
    int e = exp;
    while (mantissa <= 0x7FFFFF) mantissa *= 2, --e;
    while (mantissa > 0xFFFFFF) mantissa = std::floor(mantissa / 2), ++e;
    return std::copysign(std::ldexp(mantissa, e), v);
}

double singlePowerInteger(double x, int n) {
    bool overflow = false;
    if (n < 0) {
        const double d = singlePowerInteger(x, -n);
        if (d == 0) return INFINITY;
        if (std::isinf(d)) return d;
        return mbfDivide(1, d, overflow);
    }
    if (n == 0) return 1;
    if (n == 1) return x;
    // Squarings, as BASIC's power does them, each product rounded as a single.
    const double half = singlePowerInteger(x, n / 2);
    if (std::isinf(half)) return half;
    double v = mbfMultiply(half, half, overflow);
    if (!overflow && n % 2) v = mbfMultiply(v, x, overflow);
    return overflow ? std::copysign(INFINITY, v) : v;
}

namespace {

// The text without its blanks, a D exponent written as E.
std::string numberDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        digits += c == 'd' || c == 'D' ? 'E' : c;
    }
    return digits;
}

bool octalOrHex(const std::string& digits) {
    return digits.size() > 1 && digits[0] == '&';
}

// How much of the digits is BASIC's form of a decimal number (a sign, digits,
// a point, digits, an exponent), not the C library's (hexadecimal, INF).
std::size_t decimalLength(const std::string& digits) {
    std::size_t n = 0;
    const auto skipDigits = [&] {
        while (n < digits.size() && std::isdigit(static_cast<unsigned char>(digits[n]))) ++n;
    };
    if (n < digits.size() && (digits[n] == '+' || digits[n] == '-')) ++n;
    skipDigits();
    if (n < digits.size() && digits[n] == '.') ++n;
    skipDigits();
    if (n < digits.size() && (digits[n] == 'E' || digits[n] == 'e')) {
        ++n;
        if (n < digits.size() && (digits[n] == '+' || digits[n] == '-')) ++n;
        skipDigits();
    }
    return n;
}

}  // namespace

namespace {

// &H and &O digits (or & and octal digits) as BASIC reads them: the low 16
// bits, as an integer's.
double octalOrHexValue(const std::string& digits) {
    const bool hex = digits[1] == 'H' || digits[1] == 'h';
    const long v =
        std::strtol(digits.c_str() + (hex || digits[1] == 'O' || digits[1] == 'o' ? 2 : 1), nullptr, hex ? 16 : 8);
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

}  // namespace

bool isNumberText(const std::string& text) {
    const std::string digits = numberDigits(text);
    if (octalOrHex(digits)) {
        const bool hex = digits[1] == 'H' || digits[1] == 'h';
        const std::size_t start = hex || digits[1] == 'O' || digits[1] == 'o' ? 2 : 1;
        const char* allowed = hex ? "0123456789ABCDEFabcdef" : "01234567";
        return digits.size() > start && digits.find_first_not_of(allowed, start) == std::string::npos;
    }
    std::size_t n = decimalLength(digits);
    if (n < digits.size() && (digits[n] == '!' || digits[n] == '#' || digits[n] == '%')) ++n;
    return n == digits.size();
}

namespace {

// What a number's text asks for, as BASIC reads it: a D exponent or a #
// makes a double, a ! a single; else more than 7 digits, not counting the
// leading zeros nor the zeros that end a fraction.
bool textIsDouble(const std::string& text) {
    int digits = 0, trailingZeros = 0;
    bool started = false, counting = false, point = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        // A separator character makes the whole number a single 0.
        if (c == '\x1c' || c == '\x1d' || c == '\x1f') return false;
        const bool first = !started;
        started = true;
        if (first && (c == '+' || c == '-')) continue;
        if (c >= '0' && c <= '9') {
            counting = counting || c != '0';
            if (!counting) continue;
            ++digits;
            trailingZeros = point && c == '0' ? trailingZeros + 1 : 0;
        } else if (c == '.') {
            point = true;
        } else {
            if (c == 'd' || c == 'D' || c == '#') return true;
            if (c == '!') return false;
            break;
        }
    }
    return digits - trailingZeros > 7;
}

}  // namespace

Value numberOfText(const std::string& text, bool& overflow) {
    overflow = false;
    std::string trimmed = text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!trimmed.empty() && blank(trimmed.back())) trimmed.pop_back();
    std::size_t start = 0;
    while (start < trimmed.size() && blank(trimmed[start])) ++start;
    trimmed.erase(0, start);
    if (trimmed.empty()) return Value::integer(0);
    if (trimmed.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t first = trimmed.find_first_not_of('0');
        if (first == std::string::npos) return Value::integer(0);
        if (trimmed.size() - first <= 5 && std::stol(trimmed) <= 32767) return Value::integer(std::stoi(trimmed));
    }
    if (!textIsDouble(text)) {
        const std::string digits = numberDigits(text);
        if (octalOrHex(digits)) return Value::single(octalOrHexValue(digits));
        // Past the largest single: that largest, with the sign.
        return Value::single(mbfSingleOfText(text, overflow));
    }
    return Value::dbl(mbfDoubleOfText(text, overflow));
}

std::array<uint8_t, 8> storedBytes(const Value& v, int& size) {
    std::array<uint8_t, 8> b{};
    if (v.type == BasicType::Integer) {
        const auto n = static_cast<uint16_t>(static_cast<int16_t>(v.number));
        b[0] = static_cast<uint8_t>(n & 0xFF);
        b[1] = static_cast<uint8_t>(n >> 8);
        size = 2;
        return b;
    }
    if (v.type == BasicType::Double) {
        size = 8;
        return v.mbf.bytes();
    }
    size = 4;
    if (v.number == 0) return b;
    int e = 0;
    const double fraction = std::frexp(std::fabs(v.number), &e);
    // A single's 24-bit mantissa, its leading bit the sign's place.
    const auto mantissa = static_cast<uint32_t>(std::ldexp(fraction, 24));
    for (int i = 0; i < 3; ++i) b[i] = static_cast<uint8_t>((mantissa >> (8 * i)) & 0xFF);
    b[2] = static_cast<uint8_t>((b[2] & 0x7F) | (v.number < 0 ? 0x80 : 0));
    b[3] = static_cast<uint8_t>(e + 128);
    return b;
}

}  // namespace tessaro
