#include "ui/message_box.h"

#include <algorithm>

#include "device/graphics_array.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "editor/editor.h"
#include "files/element_count.h"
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

Rect areaUnderBox(const Editor& ed, const Rect& box, int textY, const std::string& text, int size) {
    const int w = ed.profile.screenWidth, h = ed.profile.screenHeight;
    const Rect t = textBounds(centredTextStart(0, w, text, size), textY, text, size);
    if (t.empty()) return box;
    return Rect{std::max(0, std::min(box.x0, t.x0)), std::max(0, std::min(box.y0, t.y0)),
                std::min(w - 1, std::max(box.x1, t.x1)), std::min(h - 1, std::max(box.y1, t.y1))};
}

void messageBox(Editor& ed, const std::string& text, MessageForm form) {
    ScreenDevice& s = ed.screen;
    const ScreenProfile& p = ed.profile;
    const int w = p.screenWidth, h = p.screenHeight, sx = p.scaleX;
    const double sy = p.scaleY;
    const Rect box{nearest(w / 2.0 - 105 * sx), nearest(h / 2.0 - 10 * sy), nearest(w / 2.0 + 105 * sx),
                   nearest(h / 2.0 + 10 * sy)};
    const int textY = nearest(box.y0 + 8 * sy), textSize = 2 * sx;
    const FormColours colours = coloursOf(form);

    const Rect saved = areaUnderBox(ed, box, textY, text, textSize);
    GraphicsArray under = GraphicsArray::reserve(elementCount(p.screenMode, saved.x0, saved.y0, saved.x1, saved.y1) + 1);
    s.captureRect(saved.x0, saved.y0, saved.x1, saved.y1, under);

    s.fillBox(box.x0, box.y0, box.x1, box.y1, colours.fill);
    s.drawBox(box.x0, box.y0, box.x1, box.y1, colours.border);
    drawCentredText(ed, 0, w, textY, text, textSize, 15);
    waitAnyKey(ed);
    s.putImage(saved.x0, saved.y0, under, PutManner::Pset);
}

void waitAnyKey(Editor& ed) {
    nextKey(ed);
}

std::string nextKey(Editor& ed) {
    std::string key;
    while (key.empty()) key = ed.screen.pollKey();
    return key;
}

}  // namespace tessaro
