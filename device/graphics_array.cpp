#include "device/graphics_array.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "device/device_error.h"
#include "device/nearest.h"
#include "device/screen_device.h"

namespace tessaro {

GraphicsArray GraphicsArray::reserve(int n) {
    if (n < 0) throw DeviceError(kIllegalFunctionCall);
    try {
        GraphicsArray a;
        a.elements.assign(static_cast<size_t>(n), 0);
        return a;
    } catch (const std::bad_alloc&) {
        throw DeviceError(kOutOfMemory);
    }
}

namespace {

// Bytes of one plane row of a rectangle w pixels wide.
size_t planeRowBytes(int w, int bits) {
    return (static_cast<size_t>(w) * bits + 7) / 8;
}

// The array's bytes are its elements low byte first, which on a little-endian
// machine is how the elements already lie in memory.
void storeBytes(GraphicsArray& a, size_t at, const uint8_t* from, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(reinterpret_cast<unsigned char*>(a.elements.data()) + at, from, n);
    } else {
        for (size_t i = 0; i < n; ++i, ++at) {
            auto e = static_cast<uint16_t>(a.elements[at / 2]);
            e = at % 2 == 0 ? static_cast<uint16_t>((e & 0xFF00) | from[i])
                            : static_cast<uint16_t>((e & 0x00FF) | (from[i] << 8));
            a.elements[at / 2] = static_cast<int16_t>(e);
        }
    }
}

void loadBytes(const GraphicsArray& a, size_t at, uint8_t* to, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, reinterpret_cast<const unsigned char*>(a.elements.data()) + at, n);
    } else {
        for (size_t i = 0; i < n; ++i, ++at) {
            const auto e = static_cast<uint16_t>(a.elements[at / 2]);
            to[i] = static_cast<uint8_t>(at % 2 == 0 ? e & 0xFF : e >> 8);
        }
    }
}

// Eight pixels as one number, the first pixel in the lowest byte.
uint64_t loadEight(const uint8_t* p) {
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, 8);
    } else {
        for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    }
    return v;
}
void storeEight(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 8);
    } else {
        for (int i = 0; i < 8; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
    }
}

// The four plane bytes of two pixels, the first in the low nibble of the
// index: byte p of an entry holds bit p of the first pixel in bit 7 and bit p
// of the second in bit 6, the places of the first pair of a plane byte. The
// pair 2k..2k+1 of eight pixels lies 2k bits lower in each byte, which a
// shift of the whole entry gives, as no bit leaves its byte.
constexpr std::array<uint32_t, 256> kPairPlaneBits = [] {
    std::array<uint32_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        for (int plane = 0; plane < 4; ++plane) {
            const uint32_t first = (v >> plane) & 1, second = (v >> (4 + plane)) & 1;
            table[v] |= (first << 7 | second << 6) << (8 * plane);
        }
    return table;
}();

// The byte of each of the four planes for eight pixels, plane p in byte p,
// the first pixel in bit 7. Only a pixel's four low bits count.
uint32_t planeBytes(uint64_t eight) {
    const uint64_t nibbles = eight & 0x0F0F0F0F0F0F0F0FULL;
    // Bytes 0, 2, 4 and 6 now each hold a pair: its first pixel low, its second high.
    const uint64_t pairs = nibbles | nibbles >> 4;
    return kPairPlaneBits[pairs & 0xFF] | kPairPlaneBits[(pairs >> 16) & 0xFF] >> 2 |
           kPairPlaneBits[(pairs >> 32) & 0xFF] >> 4 | kPairPlaneBits[(pairs >> 48) & 0xFF] >> 6;
}

// The bits of a plane row byte spread over eight pixels, bit 7 to the first
// pixel's bit 0: the inverse of planeByte.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (0x80 >> i)) table[b] |= uint64_t{1} << (8 * i);
    return table;
}();

// The picture's row meets the screen's under it, eight pixels at a time.
void combineWithScreen(uint8_t* colours, const uint8_t* under, int w, PutManner manner) {
    const auto combine = [manner](auto a, auto b) {
        return manner == PutManner::Xor ? a ^ b : manner == PutManner::And ? a & b : a | b;
    };
    int i = 0;
    for (; i + 8 <= w; i += 8) storeEight(colours + i, combine(loadEight(colours + i), loadEight(under + i)));
    for (; i < w; ++i) colours[i] = static_cast<uint8_t>(combine(colours[i], under[i]));
}

}  // namespace

// A row at a time: the pixels of a row are packed eight at a time into every
// plane's byte, and the row's bytes are stored in one piece.
void ScreenDevice::captureRect(double x1, double y1, double x2, double y2, GraphicsArray& array) const {
    int left = nearest(x1), top = nearest(y1), right = nearest(x2), bottom = nearest(y2);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (mode_ == 0 || !screen_.contains(left, top) || !screen_.contains(right, bottom))
        throw DeviceError(kIllegalFunctionCall);
    const int w = right - left + 1, h = bottom - top + 1;
    const int bits = bitsPerPixel(), planeCount = planes();
    const size_t rowBytes = planeRowBytes(w, bits);
    const size_t total = 4 + static_cast<size_t>(h) * planeCount * rowBytes;
    if (array.elements.size() * 2 < total) throw DeviceError(kIllegalFunctionCall);

    array.elements[0] = static_cast<int16_t>(w * bits);
    array.elements[1] = static_cast<int16_t>(h);
    if (bits == 8) {
        for (int row = 0; row < h; ++row)
            storeBytes(array, 4 + static_cast<size_t>(row) * w, screen_.row(top + row) + left, w);
        return;
    }
    std::vector<uint8_t> packed(planeCount * rowBytes);
    uint8_t* plane0 = packed.data();
    uint8_t* plane1 = plane0 + rowBytes;
    uint8_t* plane2 = plane1 + rowBytes;
    uint8_t* plane3 = plane2 + rowBytes;
    const size_t wholeBytes = static_cast<size_t>(w) / 8;
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = screen_.row(top + row) + left;
        for (size_t b = 0; b < rowBytes; ++b) {
            uint64_t eight;
            if (b < wholeBytes) {
                eight = loadEight(src + 8 * b);
            } else {
                // The last byte of a row: the bits past the width stay 0.
                uint8_t tail[8] = {};
                std::copy(src + 8 * b, src + w, tail);
                eight = loadEight(tail);
            }
            const uint32_t bytes = planeBytes(eight);
            plane0[b] = static_cast<uint8_t>(bytes);
            plane1[b] = static_cast<uint8_t>(bytes >> 8);
            plane2[b] = static_cast<uint8_t>(bytes >> 16);
            plane3[b] = static_cast<uint8_t>(bytes >> 24);
        }
        storeBytes(array, 4 + static_cast<size_t>(row) * packed.size(), packed.data(), packed.size());
    }
}

// A row at a time: the row's bytes are unpacked eight pixels to a byte into
// one row of colour numbers, which goes onto the screen as one span.
void ScreenDevice::putImage(double x, double y, const GraphicsArray& array, PutManner manner) {
    if (mode_ == 0 || array.elements.size() < 2) throw DeviceError(kIllegalFunctionCall);
    const int bits = bitsPerPixel(), planeCount = planes();
    const int w = array.elements[0] / bits, h = array.elements[1];
    const int left = nearest(x), top = nearest(y);
    if (w <= 0 || h <= 0 || !screen_.contains(left, top) || !screen_.contains(left + w - 1, top + h - 1))
        throw DeviceError(kIllegalFunctionCall);
    const size_t rowBytes = planeRowBytes(w, bits);
    if (array.elements.size() * 2 < 4 + static_cast<size_t>(h) * planeCount * rowBytes)
        throw DeviceError(kIllegalFunctionCall);

    // Whole bytes of pixels, so that the last byte of a row unpacks in full.
    std::vector<uint8_t> colours(bits == 8 ? w : rowBytes * 8);
    std::vector<uint8_t> packed(planeCount * rowBytes);
    const uint8_t* plane0 = packed.data();
    const uint8_t* plane1 = plane0 + rowBytes;
    const uint8_t* plane2 = plane1 + rowBytes;
    const uint8_t* plane3 = plane2 + rowBytes;
    for (int row = 0; row < h; ++row) {
        const size_t at = 4 + static_cast<size_t>(row) * packed.size();
        if (bits == 8) {
            loadBytes(array, at, colours.data(), colours.size());
        } else {
            loadBytes(array, at, packed.data(), packed.size());
            for (size_t b = 0; b < rowBytes; ++b) {
                const uint64_t eight = kSpreadBits[plane0[b]] | kSpreadBits[plane1[b]] << 1 |
                                       kSpreadBits[plane2[b]] << 2 | kSpreadBits[plane3[b]] << 3;
                storeEight(colours.data() + 8 * b, eight);
            }
        }
        if (manner != PutManner::Pset) combineWithScreen(colours.data(), screen_.row(top + row) + left, w, manner);
        screen_.writeSpan(left, top + row, colours.data(), w);
    }
}

}  // namespace tessaro
