/*
 * Turns drawing calls into clipped changes of a framebuffer of colour numbers, and passes mode
 * changes and input polls on to the front end. Real coordinates are rounded by pixelOf, whole ones
 * skip that; both then reach the same steps, fillClipped for rectangles and straight lines, plot
 * for single pixels and slanted lines. setMode sets the screen size, the colour mask and the row
 * buffer that the drawing relies on.
 */
#include "device/screen_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "device/device_error.h"
#include "device/mode_table.h"
#include "device/nearest.h"
#include "device/span_fill.h"
#include "device/termination.h"

namespace tessaro {

namespace {

// Keeps coordinates far outside the screen from making a line walk for ever;
// the bound lies well beyond every 16-bit coordinate the editor can compute.
int pixelOf(double v) {
    constexpr double kLimit = 1 << 20;
    // Written as a negation so that NaN, which fails every such comparison, ends here too; the
    // cast to int below must not meet it or a value out of range.
    if (!(v > -kLimit)) return -static_cast<int>(kLimit);
    if (v > kLimit) return static_cast<int>(kLimit);
    // Most coordinates are whole numbers already; they need no rounding.
    const int whole = static_cast<int>(v);
    if (whole == v) return whole;
    return nearest(v);
}

// pixelOf of a coordinate that is a whole number already.
int wholePixel(int v) {
    constexpr int kLimit = 1 << 20;
    return std::clamp(v, -kLimit, kLimit);
}

}  // namespace

// An unknown mode throws before anything changes, so the device keeps its old mode and picture.
// The front end is told last, once the screen has its new size.
void ScreenDevice::setMode(int mode) {
    const ModeFacts* facts = modeFacts(mode);
    if (!facts) throw DeviceError(kIllegalFunctionCall);
    facts_ = facts;
    mode_ = mode;
    screen_.reset(facts->width, facts->height);
    rowColours_.assign(static_cast<size_t>(facts->width), 0);
    if (mode == 0) {
        text_.clear();
        textColour_ = 7;
        if (textShown_) textPictureCells_.start(text_, textPicture_);
        frontend_.modeChanged(mode_, frontPicture());
        return;
    }
    textColour_ = 15;
    textRow_ = textColumn_ = 1;
    frontend_.modeChanged(mode_, screen_);
}

// In a graphics mode the flag is just stored, and setMode(0) acts on it later. In mode 0 the front
// end is told of the mode again, because its picture switches between the text's and the empty
// screen.
void ScreenDevice::showTextScreen(bool shown) {
    if (shown == textShown_) return;
    textShown_ = shown;
    if (mode_ != 0) return;
    if (shown) textPictureCells_.start(text_, textPicture_);
    frontend_.modeChanged(0, frontPicture());
}

void ScreenDevice::clearScreen() {
    if (mode_ == 0) {
        text_.clear();
        textChanged();
        return;
    }
    fillClipped(0, 0, screen_.width() - 1, screen_.height() - 1, 0);
    textRow_ = textColumn_ = 1;
}

uint8_t ScreenDevice::mask(std::optional<int> colour) const {
    return mask(colour.value_or(textColour_));
}

// Corners are ordered before clipping, and an empty result returns before the width becomes a
// size_t, where a negative one would turn huge. On a 640 x 480 screen (600, 470) to (700, 500)
// leaves 40 by 10 pixels.
void ScreenDevice::fillClipped(int x0, int y0, int x1, int y1, uint8_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen_.width() - 1);
    y1 = std::min(y1, screen_.height() - 1);
    if (x0 > x1 || y0 > y1) return;
    fillRect(screen_.row(y0) + x0, screen_.width(), y1 - y0 + 1, static_cast<size_t>(x1 - x0 + 1), colour);
    screen_.touch(x0, y0, x1, y1);
}

void ScreenDevice::drawLine(double x1, double y1, double x2, double y2, std::optional<int> colour) {
    lineBetween(pixelOf(x1), pixelOf(y1), pixelOf(x2), pixelOf(y2), mask(colour));
}

void ScreenDevice::drawPixelLine(int x1, int y1, int x2, int y2, int colour) {
    lineBetween(wholePixel(x1), wholePixel(y1), wholePixel(x2), wholePixel(y2), mask(colour));
}

void ScreenDevice::lineBetween(int x, int y, int xe, int ye, uint8_t c) {
    if (y == ye) {
        fillClipped(x, y, xe, y, c);
        return;
    }
    if (x == xe) {
        fillClipped(x, y, x, ye, c);
        return;
    }
    // Bresenham's walk, with dy kept negative so that one error term serves both axes. From (0, 0)
    // to (4, 2) err starts at 2 and the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x, y, c);
        if (x == xe && y == ye) break;
        // Taken once, so that both tests see the error as it was before either step; when both
        // pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void ScreenDevice::drawBox(double x1, double y1, double x2, double y2, std::optional<int> colour) {
    boxBetween(pixelOf(x1), pixelOf(y1), pixelOf(x2), pixelOf(y2), mask(colour));
}

void ScreenDevice::drawPixelBox(int x1, int y1, int x2, int y2, int colour) {
    boxBetween(x1, y1, x2, y2, mask(colour));
}

// Each side is clipped by itself, so a side that lies off the screen is left out, not moved to the
// screen's edge.
void ScreenDevice::boxBetween(int a, int b, int p, int q, uint8_t c) {
    fillClipped(a, b, p, b, c);
    fillClipped(a, q, p, q, c);
    fillClipped(a, b, a, q, c);
    fillClipped(p, b, p, q, c);
}

void ScreenDevice::fillBox(double x1, double y1, double x2, double y2, std::optional<int> colour) {
    fillClipped(pixelOf(x1), pixelOf(y1), pixelOf(x2), pixelOf(y2), mask(colour));
}

void ScreenDevice::setPixel(double x, double y, std::optional<int> colour) {
    plot(pixelOf(x), pixelOf(y), mask(colour));
}

void ScreenDevice::fillPixelBox(int x1, int y1, int x2, int y2, int colour) {
    fillClipped(x1, y1, x2, y2, mask(colour));
}

void ScreenDevice::setPixelAt(int x, int y, int colour) {
    plot(x, y, mask(colour));
}

void ScreenDevice::fillBoxRow(int x1, int y1, int x2, int y2, int pitch, std::span<const int> colours) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, screen_.height() - 1);
    if (y1 > y2) return;
    const int w = screen_.width(), rows = y2 - y1 + 1;
    const uint8_t colourMask = static_cast<uint8_t>(facts_->colours - 1);
    uint8_t* top = screen_.row(y1);
    // Starts inverted so that the first visible box sets both ends; later boxes widen the span.
    int left = w, right = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const long shift = static_cast<long>(i) * pitch;
        const int x0 = static_cast<int>(std::max<long>(x1 + shift, 0));
        const int x = static_cast<int>(std::min<long>(x2 + shift, w - 1));
        if (x0 > x) continue;
        fillRect(top + x0, w, rows, static_cast<size_t>(x - x0 + 1), static_cast<uint8_t>(colours[i] & colourMask));
        left = std::min(left, x0);
        right = std::max(right, x);
    }
    screen_.touch(left, y1, right, y2);
}

void ScreenDevice::setPixelRow(int x, int y, std::span<const int> colours) {
    if (y < 0 || y >= screen_.height()) return;
    // Clips before reading colours: with x = -3 and ten colours, pixels 0 to 6 take colours[3] to
    // colours[9]. The count never passes the screen's width, which is the size setMode gave
    // rowColours_.
    const long first = std::max<long>(x, 0);
    const long last = std::min<long>(static_cast<long>(x) + static_cast<long>(colours.size()) - 1, screen_.width() - 1);
    if (first > last) return;
    const auto n = static_cast<int>(last - first + 1);
    for (int i = 0; i < n; ++i) rowColours_[i] = mask(colours[first - x + i]);
    screen_.writeSpan(static_cast<int>(first), y, rowColours_.data(), n);
}

int ScreenDevice::getPixel(double x, double y) const {
    const int px = pixelOf(x), py = pixelOf(y);
    return screen_.contains(px, py) ? screen_.at(px, py) : 0;
}

void ScreenDevice::seedRandom(double value) {
    // The sign is dropped and the value scaled to 16 fraction bits; the bits above the low 24 are
    // folded in, or seeds 256 apart would be the same. 36000 gives 0x8CA00000 and so the state
    // 0xA0008C.
    uint64_t bits = static_cast<uint64_t>(std::llround(std::fabs(value) * 65536.0));
    randomState_ = static_cast<uint32_t>((bits ^ (bits >> 24)) & 0xFFFFFF);
}

double ScreenDevice::randomUnit() {
    // A linear congruential step modulo 2^24. Unsigned wrap-around at 2^32 does no harm, as the
    // mask keeps lower bits only; the quotient stays below 1.
    randomState_ = (randomState_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return randomState_ / 16777216.0;
}

InputEvent ScreenDevice::pollInput() {
    // A pending termination signal becomes an exception here, in ordinary code, before the front
    // end is asked for input.
    if (const int signal = terminationSignal()) throw TerminationRequested(signal);
    return frontend_.pollInput(frontPicture());
}

}  // namespace tessaro
