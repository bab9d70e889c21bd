#pragma once

#include <string>

namespace tessaro {

// Text formatting of a "##.#" field: the value to one decimal place, nearest,
// right-aligned in four characters, printed in full when it needs more.
std::string formatField(const std::string& picture, double value);

}  // namespace tessaro
