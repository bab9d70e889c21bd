/*
 * Replaces the first "##.#" of the picture with the value; text without one comes back unchanged,
 * the value unused.
 */
#include "device/format_field.h"

#include <cstdio>

namespace tessaro {

std::string formatField(const std::string& picture, double value) {
    const auto at = picture.find("##.#");
    if (at == std::string::npos) return picture;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%4.1f", value);
    return picture.substr(0, at) + digits + picture.substr(at + 4);
}

}  // namespace tessaro
