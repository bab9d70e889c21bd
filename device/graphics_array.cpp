#include "device/graphics_array.h"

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

uint8_t byteAt(const GraphicsArray& a, size_t i) {
    const auto e = static_cast<uint16_t>(a.elements[i / 2]);
    return static_cast<uint8_t>(i % 2 == 0 ? e & 0xFF : e >> 8);
}

void setByte(GraphicsArray& a, size_t i, uint8_t v) {
    auto e = static_cast<uint16_t>(a.elements[i / 2]);
    e = i % 2 == 0 ? static_cast<uint16_t>((e & 0xFF00) | v) : static_cast<uint16_t>((e & 0x00FF) | (v << 8));
    a.elements[i / 2] = static_cast<int16_t>(e);
}

}  // namespace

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
    size_t at = 4;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* src = screen_.row(y) + left;
        if (bits == 8) {
            for (int x = 0; x < w; ++x) setByte(array, at++, src[x]);
            continue;
        }
        for (int plane = 0; plane < planeCount; ++plane) {
            for (size_t b = 0; b < rowBytes; ++b) {
                uint8_t v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const size_t x = b * 8 + bit;
                    if (x < static_cast<size_t>(w) && (src[x] >> plane & 1)) v |= static_cast<uint8_t>(0x80 >> bit);
                }
                setByte(array, at++, v);
            }
        }
    }
}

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

    std::vector<uint8_t> colours(static_cast<size_t>(w));
    size_t at = 4;
    for (int row = 0; row < h; ++row) {
        if (bits == 8) {
            for (int i = 0; i < w; ++i) colours[i] = byteAt(array, at++);
        } else {
            std::fill(colours.begin(), colours.end(), 0);
            for (int plane = 0; plane < planeCount; ++plane) {
                for (size_t b = 0; b < rowBytes; ++b) {
                    const uint8_t v = byteAt(array, at++);
                    for (int bit = 0; bit < 8; ++bit) {
                        const size_t i = b * 8 + bit;
                        if (i < static_cast<size_t>(w) && (v & (0x80 >> bit))) colours[i] |= static_cast<uint8_t>(1 << plane);
                    }
                }
            }
        }
        for (int i = 0; i < w; ++i) {
            const uint8_t old = screen_.at(left + i, top + row);
            screen_.put(left + i, top + row, manner == PutManner::Xor ? static_cast<uint8_t>(old ^ colours[i]) : colours[i]);
        }
    }
}

}  // namespace tessaro
