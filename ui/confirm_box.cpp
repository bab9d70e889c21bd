#include "ui/confirm_box.h"

#include <array>

#include "device/keys.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "ui/key_wait.h"
#include "ui/screen_under.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr std::array<const char*, 2> kButtonLabels{"Ok", "Cancel"};

// Half-width of the box, margin before button 1 and pitch of the buttons on
// the design screen; the 320-pixel-wide modes get a wider box.
struct BoxConstants {
    int halfWidth, margin, pitch;
};

BoxConstants constantsFor(int screenWidth) {
    return screenWidth == 640 ? BoxConstants{75, 20, 64} : BoxConstants{95, 30, 79};
}

// Button i (1 Ok, 2 Cancel) of the box, frame included.
Rect buttonRect(const ScreenProfile& p, const Rect& box, const BoxConstants& k, int i) {
    const int sx = p.scaleX;
    const double sy = p.scaleY;
    return {box.x0 + sx * (k.margin + (i - 1) * k.pitch),
            nearest(box.y0 + 20 * sy),
            box.x0 + sx * i * k.pitch,
            nearest(box.y0 + 35 * sy)};
}

// The button under screen pixel (x, y), or 0.
int buttonAt(const ScreenProfile& p, const Rect& box, const BoxConstants& k, int x, int y) {
    for (int i = 1; i <= 2; ++i)
        if (buttonRect(p, box, k, i).contains(x, y)) return i;
    return 0;
}

// The buttons' labels have no shadow but the selected one's.
void drawButtons(ScreenDevice& s, const ScreenProfile& p, const Rect& box, const BoxConstants& k, int selected) {
    const int sx = p.scaleX;
    const int labelY = nearest(box.y0 + 25 * p.scaleY);
    const auto draw = [&](int i, int fill, int frame, bool shadow) {
        const Rect b = buttonRect(p, box, k, i);
        s.fillBox(b.x0, b.y0, b.x1, b.y1, fill);
        s.drawBox(b.x0, b.y0, b.x1, b.y1, frame);
        drawCentredText(s, b.x0, b.x1, labelY, kButtonLabels[i - 1], {2 * sx, frame, shadow});
    };
    for (int i = 1; i <= 2; ++i) draw(i, 3, 11, false);
    draw(selected, 7, 15, true);
}

}  // namespace

bool confirmBox(const DrawTarget& target, std::string_view prompt, CloseAnswer onClose) {
    ScreenDevice& s = target.screen;
    const ScreenProfile& p = target.profile;
    const int w = p.screenWidth, h = p.screenHeight, sx = p.scaleX;
    const double sy = p.scaleY;
    const BoxConstants k = constantsFor(w);
    const Rect box{nearest(w / 2.0 - sx * k.halfWidth),
                   nearest(h / 2.0 - 20 * sy),
                   nearest(w / 2.0 + sx * k.halfWidth),
                   nearest(h / 2.0 + 20 * sy)};
    const int promptY = nearest(box.y0 + 12 * sy), promptSize = 2 * sx;

    const Rect saved = areaUnderBox(s, box, promptY, prompt, promptSize);
    const GraphicsArray under = captureArea(s, saved);

    s.fillBox(box.x0, box.y0, box.x1, box.y1, 0);
    s.drawBox(box.x0, box.y0, box.x1, box.y1, 15);
    drawCentredText(s, 0, w, promptY, prompt, {promptSize, 15, target.shadowText});

    int selected = 1;
    std::string key;
    bool closed = false;
    for (;;) {
        drawButtons(s, p, box, k, selected);
        const InputEvent input = nextKeyOrPress(s);
        // A click on a button answers with it; a click elsewhere does nothing.
        if (input.pointer) {
            if (const int hit = buttonAt(p, box, k, input.pointer->x, input.pointer->y)) {
                selected = hit;
                key = ordinaryKey(kKeyEnter);
                break;
            }
            continue;
        }
        key = input.key;
        // With two buttons the previous and the next one are the same.
        if (isExtendedKey(key, kScanLeft) || isExtendedKey(key, kScanRight)) selected = selected == 1 ? 2 : 1;
        if (isOrdinaryKey(key, kKeyEnter)) break;
        if (isOrdinaryKey(key, kKeyEsc)) {
            closed = s.keyWasClose();
            break;
        }
    }

    // Over black, the exclusive-or put gives back exactly the saved pixels.
    s.fillBox(saved.x0, saved.y0, saved.x1, saved.y1, 0);
    s.putImage(saved.x0, saved.y0, under, PutManner::Xor);

    if (closed) return onClose == CloseAnswer::Ok;
    return isOrdinaryKey(key, kKeyEnter) && selected == 1;
}

}  // namespace tessaro
