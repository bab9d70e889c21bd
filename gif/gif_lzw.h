#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tessaro {

// The colour numbers of one picture as GIF's variable-length LZW codes, in
// the sub-blocks of at most 255 bytes that follow an image descriptor: the
// minimum code size byte first, the empty block that ends them last. Every
// pixel must be below 2 to the minCodeSize (2 to 8). The dictionary is
// cleared when it reaches code 4095, as giflib clears its own.
std::vector<uint8_t> gifImageData(std::span<const uint8_t> pixels, int minCodeSize);

}  // namespace tessaro
