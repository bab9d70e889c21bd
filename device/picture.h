#pragma once

#include <cstdint>
#include <vector>

#include "device/palette.h"

namespace tessaro {

// A picture of colour numbers and the colours they stand for.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top down, one byte a pixel
    std::vector<Rgb> palette;     // 1 to 256 entries
};

// A picture as a decoder gives it: every pixel as red, green, blue and alpha
// of 8 bits, and for an indexed file also its colour numbers and palette as
// stored. The browser's decoder gives the colours only.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top down, 4 bytes a pixel
    bool indexed = false;
    std::vector<uint8_t> indices;       // indexed files: one byte a pixel
    std::vector<Rgb> palette;           // indexed files: the PLTE entries
    std::vector<uint8_t> paletteAlpha;  // indexed files: alpha of each entry (tRNS, else 255)
};

}  // namespace tessaro
