#pragma once

#include <stdexcept>
#include <string>

namespace tessaro {

// The one exception a failing device operation throws; it carries the old
// error number (5 illegal function call, 7 out of memory, 53, 61, 64, 70, 71).
class DeviceError : public std::runtime_error {
public:
    explicit DeviceError(int number) : std::runtime_error("device error " + std::to_string(number)), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;

}  // namespace tessaro
