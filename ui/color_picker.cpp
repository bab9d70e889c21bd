#include "ui/color_picker.h"

#include <string>

#include "device/keys.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "ui/screen_under.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr const char* kTitle = "Select color :";

// Swatches are 10 x 5 pixels in every mode, not scaled.
constexpr int kSwatchWidth = 10;
constexpr int kSwatchHeight = 5;

struct SwatchGrid {
    int cols, rows;
    int left, top;

    int colourAt(int c, int r) const { return (r - 1) * cols + (c - 1); }
    // Neighbouring swatches share their border lines.
    Rect swatch(int c, int r) const {
        return Rect{left + kSwatchWidth * (c - 1),
                    top + kSwatchHeight * (r - 1),
                    left + kSwatchWidth * c,
                    top + kSwatchHeight * r};
    }
    // The swatch under screen pixel (x, y), each owning its left and top
    // border lines; false off the swatches.
    bool swatchAt(int x, int y, int& c, int& r) const {
        if (x < left || y < top) return false;
        const int atC = (x - left) / kSwatchWidth + 1, atR = (y - top) / kSwatchHeight + 1;
        if (atC > cols || atR > rows) return false;
        c = atC;
        r = atR;
        return true;
    }
};

SwatchGrid gridFor(const ScreenProfile& p) {
    SwatchGrid g{p.colourCount, 1, 0, 0};
    if (p.colourCount > 16) g.cols = g.rows = 16;
    g.top = nearest(p.screenHeight / 2.0 - g.rows * kSwatchHeight / 2.0);
    g.left = nearest(p.screenWidth / 2.0 - g.cols * kSwatchWidth / 2.0);
    return g;
}

void fill(ScreenDevice& s, const Rect& r, int colour) {
    s.fillBox(r.x0, r.y0, r.x1, r.y1, colour);
}
void outline(ScreenDevice& s, const Rect& r, int colour) {
    s.drawBox(r.x0, r.y0, r.x1, r.y1, colour);
}

}  // namespace

int16_t colorPicker(const DrawTarget& target, int16_t current) {
    ScreenDevice& s = target.screen;
    const ScreenProfile& p = target.profile;
    const int w = p.screenWidth;
    const SwatchGrid g = gridFor(p);

    const Rect frame{g.left - 10, g.top - 30, g.left + kSwatchWidth * g.cols + 10, g.top + kSwatchHeight * g.rows + 20};
    const int titleY = g.top - 20;
    const int titleSize = (p.colourCount < 5 ? 1 : 2) * p.scaleX;
    const Rect sample{
        g.left, g.top + kSwatchHeight * g.rows + 10, g.left + kSwatchWidth, g.top + kSwatchHeight * g.rows + 15};

    // The title fits inside the frame on every screen; the area grows only
    // if it ever did not, so that closing still gives back every pixel.
    const Rect saved = areaUnderBox(s, frame, titleY, kTitle, titleSize);
    const GraphicsArray under = captureArea(s, saved);

    fill(s, frame, 0);
    outline(s, frame, 15);
    drawCentredText(target, 0, w, titleY, kTitle, titleSize, 15);

    // n counts the swatches as they are drawn and goes on as the colour of
    // the blinking outline, never reset while the picker is open.
    int n = 0;
    for (int r = 1; r <= g.rows; ++r) {
        for (int c = 1; c <= g.cols; ++c) {
            fill(s, g.swatch(c, r), n);
            ++n;
            outline(s, g.swatch(c, r), 15);
        }
    }

    int c = 1, r = 1;
    std::string key;
    while (!isOrdinaryKey(key, kKeyEnter) && !isOrdinaryKey(key, kKeyEsc)) {
        InputEvent input = s.pollInput();
        fill(s, sample, g.colourAt(c, r));
        while (input.empty()) {
            if (++n > 15) n = 0;
            input = s.pollInput();
            outline(s, g.swatch(c, r), n);
        }
        outline(s, g.swatch(c, r), 15);
        // A click on a swatch chooses it as Enter would there.
        if (input.isPress() && g.swatchAt(input.pointer->x, input.pointer->y, c, r)) input = ordinaryKey(kKeyEnter);
        key = input.key;

        if (isExtendedKey(key, kScanUp) && r > 1) --r;
        if (isExtendedKey(key, kScanDown) && r < g.rows) ++r;
        if (isExtendedKey(key, kScanLeft) && c > 1) --c;
        if (isExtendedKey(key, kScanRight) && c < g.cols) ++c;
    }

    // A close request arrives as Esc and cancels like it.
    const int16_t result = isOrdinaryKey(key, kKeyEsc) ? current : static_cast<int16_t>(g.colourAt(c, r));

    // Over black, the exclusive-or put gives back exactly the saved pixels.
    fill(s, saved, 0);
    s.putImage(saved.x0, saved.y0, under, PutManner::Xor);
    return result;
}

}  // namespace tessaro
