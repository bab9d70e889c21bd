/*
 * Shows a box over the current screen, blocks until it is dismissed and then restores the pixels
 * it covered. The capture has to come before the first drawing call, or the box itself would be
 * put back.
 */
#include "ui/message_box.h"

#include "device/nearest.h"
#include "device/screen_device.h"
#include "ui/key_wait.h"
#include "ui/screen_under.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

struct FormColours {
    int fill, border;
};

FormColours coloursOf(MessageForm form) {
    return form == MessageForm::Error ? FormColours{4, 12} : FormColours{1, 9};
}

}  // namespace

void messageBox(const DrawTarget& target, std::string_view text, MessageForm form) {
    ScreenDevice& s = target.screen;
    const ScreenProfile& p = target.profile;
    const int w = p.screenWidth, h = p.screenHeight, sx = p.scaleX;
    const double sy = p.scaleY;
    // On a 640 by 480 screen with scales 2 and 2.4 this gives columns 110 to 530 and rows 216 to
    // 264.
    const Rect box{nearest(w / 2.0 - 105 * sx),
                   nearest(h / 2.0 - 10 * sy),
                   nearest(w / 2.0 + 105 * sx),
                   nearest(h / 2.0 + 10 * sy)};
    const int textY = nearest(box.y0 + 8 * sy), textSize = 2 * sx;
    const FormColours colours = coloursOf(form);

    const Rect saved = areaUnderBox(s, box, textY, text, textSize);
    const GraphicsArray under = captureArea(s, saved);

    s.fillBox(box.x0, box.y0, box.x1, box.y1, colours.fill);
    s.drawBox(box.x0, box.y0, box.x1, box.y1, colours.border);
    drawCentredText(s, 0, w, textY, text, {textSize, 15, target.shadowText});
    // A key ends it, or a click on the box; a click beside it does nothing.
    for (InputEvent input = nextKeyOrPress(s); input.pointer && !box.contains(input.pointer->x, input.pointer->y);)
        input = nextKeyOrPress(s);
    // The pixels go back to the corner of the saved area, where the capture began, not to the
    // box's corner.
    s.putImage(saved.x0, saved.y0, under, PutManner::Pset);
}

}  // namespace tessaro
