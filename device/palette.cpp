#include "device/palette.h"

#include <cstddef>

#include "device/mode_table.h"

namespace tessaro {

namespace {

// The adapter's digital-to-analogue converter takes 6 bits a channel; the
// top bits are repeated below so that 63 becomes 255.
constexpr uint8_t widen(int v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

constexpr std::array<Rgb, 16> kStandard = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

Palette sixteenColours() {
    Palette p{};
    for (std::size_t i = 0; i < kStandard.size(); ++i) p[i] = kStandard[i];
    return p;
}

// After the 16 standard colours and 16 greys come nine groups of 24 hues,
// three intensities times three saturations. Each group walks round the
// colour wheel from blue through red and green back to blue, using the five
// levels of its set: a is the weakest channel, e the strongest.
Palette vgaColours() {
    static constexpr int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static constexpr int kLevels[9][5] = {
        {0, 16, 31, 47, 63},
        {31, 39, 47, 55, 63},
        {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},
        {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},
        {8, 10, 12, 14, 16},
        {11, 12, 13, 15, 16},
    };
    // Each hue as (r, g, b) indices into the level set a..e.
    static constexpr int kHues[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    Palette p = sixteenColours();
    for (int i = 0; i < 16; ++i) p[16 + i] = {widen(kGreys[i]), widen(kGreys[i]), widen(kGreys[i])};
    int index = 32;
    for (const auto& levels : kLevels) {
        for (const auto& hue : kHues) {
            p[index++] = {widen(levels[hue[0]]), widen(levels[hue[1]]), widen(levels[hue[2]])};
        }
    }
    return p;
}

}  // namespace

const Palette& modePalette(int mode) {
    static const Palette kSixteen = sixteenColours();
    static const Palette kVga = vgaColours();
    const ModeFacts* facts = modeFacts(mode);
    return facts && facts->colours == 256 ? kVga : kSixteen;
}

}  // namespace tessaro
