#pragma once

#include <array>
#include <cstdint>

namespace tessaro {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

// The colours a screen mode shows, by colour number: the 16 standard colours
// in every mode but 13 (the entries past 15 black), and the standard
// 256-colour table of the VGA adapter in mode 13.
const Palette& modePalette(int mode);

}  // namespace tessaro
