#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "basic/mbf_double.h"

namespace tessaro {

// BASIC's four types: the sigils %, !, # and $.
enum class BasicType : uint8_t { Integer, Single, Double, String };

// A double rounded to the nearest float; past the float's range an
// infinity (which the callers take as an overflow) rather than a cast that
// is undefined. Below the float's normal range, where BASIC's singles still
// keep all 24 bits, it is rounded scaled up, so that it keeps them too.
inline double toFloat(double v) {
    if (!(std::fabs(v) <= FLT_MAX)) return std::isnan(v) ? v : std::copysign(INFINITY, v);
    if (std::fabs(v) < FLT_MIN) return std::ldexp(static_cast<double>(static_cast<float>(std::ldexp(v, 64))), -64);
    return static_cast<double>(static_cast<float>(v));
}

// One value of a BASIC expression. Numbers are held as a double that is
// always exactly a value of their type: a whole number in -32768..32767 for
// Integer, a float's value for Single. A Double's exact value is its
// Microsoft-format bytes, `mbf`; its `number` is their nearest machine
// double, for the callers that need no more (coordinates, conditions).
struct Value {
    BasicType type = BasicType::Single;
    double number = 0;
    std::string text;
    MbfDouble mbf;

    Value() = default;
    Value(BasicType t, double n, std::string s, MbfDouble d = {}) : type(t), number(n), text(std::move(s)), mbf(d) {}

    bool isString() const { return type == BasicType::String; }
    static Value integer(int v) { return {BasicType::Integer, static_cast<double>(v), {}, {}}; }
    static Value single(double v) { return {BasicType::Single, toFloat(v), {}, {}}; }
    // Exact for the values of integers and singles.
    static Value dbl(double v) { return dbl(mbfDoubleOf(v)); }
    static Value dbl(MbfDouble d) { return {BasicType::Double, machineValue(d), {}, d}; }
    static Value string(std::string s) { return {BasicType::String, 0, std::move(s), {}}; }
};

}  // namespace tessaro
