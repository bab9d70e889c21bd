#pragma once

#include <cstdint>
#include <string>

namespace tessaro {

// BASIC's four types: the sigils %, !, # and $.
enum class BasicType : uint8_t { Integer, Single, Double, String };

// One value of a BASIC expression. Numbers are held as a double that is
// always exactly a value of their type: a whole number in -32768..32767 for
// Integer, a float's value for Single.
struct Value {
    BasicType type = BasicType::Single;
    double number = 0;
    std::string text;

    bool isString() const { return type == BasicType::String; }
    static Value integer(int v) { return {BasicType::Integer, static_cast<double>(v), {}}; }
    static Value single(double v) { return {BasicType::Single, static_cast<double>(static_cast<float>(v)), {}}; }
    static Value dbl(double v) { return {BasicType::Double, v, {}}; }
    static Value string(std::string s) { return {BasicType::String, 0, std::move(s)}; }
};

}  // namespace tessaro
