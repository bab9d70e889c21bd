#include "files/exchange/picture_enlargement.h"

#include <cstring>

namespace tessaro {

namespace {

// Pixel (x, y) is the same as pixel (fromX, fromY): colour, alpha and, in an
// indexed picture, its number, since two entries may hold one colour.
bool samePixel(const DecodedPicture& p, std::size_t at, std::size_t from) {
    if (std::memcmp(&p.rgba[at * 4], &p.rgba[from * 4], 4) != 0) return false;
    return !p.indexed || p.indices[at] == p.indices[from];
}

// Each row's pixels repeat the square's first in runs of k, and each row
// not the first of its squares is the first's, byte for byte.
bool madeOfSquares(const DecodedPicture& p, int k) {
    const std::size_t w = static_cast<std::size_t>(p.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(p.height); ++y) {
        const std::size_t row = y * w;
        if (y % k != 0) {
            const std::size_t first = (y - y % k) * w;
            if (std::memcmp(&p.rgba[row * 4], &p.rgba[first * 4], w * 4) != 0) return false;
            if (p.indexed && std::memcmp(&p.indices[row], &p.indices[first], w) != 0) return false;
            continue;
        }
        for (std::size_t x = 0; x < w; ++x) {
            if (x % k != 0 && !samePixel(p, row + x, row + x - x % k)) return false;
        }
    }
    return true;
}

bool oneColour(const DecodedPicture& p) {
    const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
    for (std::size_t i = 1; i < count; ++i) {
        if (!samePixel(p, i, 0)) return false;
    }
    return true;
}

}  // namespace

int pixelsPerCell(const DecodedPicture& picture, const GridBounds& bounds) {
    if (picture.width <= 0 || picture.height <= 0) return 1;
    const bool fitsAsItIs = bounds.fits(picture.width, picture.height);
    for (int k = kMostPixelsPerCell; k >= 2; --k) {
        if (picture.width % k != 0 || picture.height % k != 0) continue;
        if (!bounds.fits(picture.width / k, picture.height / k)) continue;
        if (!madeOfSquares(picture, k)) continue;
        if (fitsAsItIs && oneColour(picture)) return 1;
        return k;
    }
    return 1;
}

DecodedPicture reducedPicture(const DecodedPicture& picture, int k) {
    DecodedPicture reduced;
    reduced.width = picture.width / k;
    reduced.height = picture.height / k;
    reduced.indexed = picture.indexed;
    reduced.palette = picture.palette;
    reduced.paletteAlpha = picture.paletteAlpha;
    const std::size_t count = static_cast<std::size_t>(reduced.width) * reduced.height;
    reduced.rgba.reserve(count * 4);
    if (picture.indexed) reduced.indices.reserve(count);
    for (int y = 0; y < reduced.height; ++y) {
        for (int x = 0; x < reduced.width; ++x) {
            const std::size_t from = static_cast<std::size_t>(y) * k * picture.width + static_cast<std::size_t>(x) * k;
            reduced.rgba.insert(reduced.rgba.end(), &picture.rgba[from * 4], &picture.rgba[from * 4] + 4);
            if (picture.indexed) reduced.indices.push_back(picture.indices[from]);
        }
    }
    return reduced;
}

}  // namespace tessaro
