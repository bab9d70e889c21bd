#include "files/sprite_mask.h"

#include <cstddef>
#include <cstdint>

#include "device/mode_table.h"

namespace tessaro {

namespace {

// The bytes of an array, element 0's low byte first.
uint8_t byteAt(const GraphicsArray& a, std::size_t i) {
    const auto e = static_cast<uint16_t>(a.elements[i / 2]);
    return static_cast<uint8_t>(i % 2 == 0 ? e & 0xFF : e >> 8);
}

void setByte(GraphicsArray& a, std::size_t i, uint8_t value) {
    auto e = static_cast<uint16_t>(a.elements[i / 2]);
    e = i % 2 == 0 ? static_cast<uint16_t>((e & 0xFF00) | value) : static_cast<uint16_t>((e & 0x00FF) | value << 8);
    a.elements[i / 2] = static_cast<int16_t>(e);
}

}  // namespace

GraphicsArray spriteMask(const GraphicsArray& sprite, int screenMode) {
    const ModeFacts& facts = *modeFacts(screenMode);
    const int bits = facts.bitsPerPixel(), planes = facts.planes();
    GraphicsArray mask{std::vector<int16_t>(sprite.elements.size(), 0)};
    if (sprite.elements.size() < 2) return mask;
    mask.elements[0] = sprite.elements[0];
    mask.elements[1] = sprite.elements[1];
    const int width = sprite.elements[0] / bits, height = sprite.elements[1];
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
    const std::size_t stride = rowBytes * planes;
    // Only the rows the array holds whole: its size elements may promise more.
    const std::size_t bytes = sprite.elements.size() * 2;
    for (int row = 0; row < height && 4 + (row + 1) * stride <= bytes; ++row) {
        const std::size_t at = 4 + row * stride;
        for (std::size_t b = 0; b < rowBytes; ++b) {
            if (bits == 8) {
                setByte(mask, at + b, byteAt(sprite, at + b) == 0 ? 0xFF : 0);
                continue;
            }
            // A pixel is transparent where no plane has its bit; the bits
            // past the row's last pixel are no pixels and stay 0.
            uint8_t any = 0;
            for (int p = 0; p < planes; ++p) any |= byteAt(sprite, at + p * rowBytes + b);
            const int pixelsHere = b + 1 < rowBytes ? 8 : width - 8 * static_cast<int>(b);
            const auto inRow = static_cast<uint8_t>(0xFF << (8 - pixelsHere));
            for (int p = 0; p < planes; ++p) setByte(mask, at + p * rowBytes + b, static_cast<uint8_t>(~any & inRow));
        }
    }
    return mask;
}

}  // namespace tessaro
