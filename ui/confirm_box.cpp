#include "ui/confirm_box.h"

#include <array>

#include "device/graphics_array.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "editor/editor.h"
#include "files/element_count.h"
#include "ui/message_box.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr std::array<const char*, 2> kButtonLabels{"Ok", "Cancel"};
constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kLeftScan = 75;
constexpr char kRightScan = 77;

// Half-width of the box, margin before button 1 and pitch of the buttons on
// the design screen; the 320-pixel-wide modes get a wider box.
struct BoxConstants {
    int halfWidth, margin, pitch;
};

BoxConstants constantsFor(int screenWidth) {
    return screenWidth == 640 ? BoxConstants{75, 20, 64} : BoxConstants{95, 30, 79};
}

// Puts shadowText back however the box is left, an error included.
class ShadowRestorer {
public:
    explicit ShadowRestorer(EditorState& state) : state_(state), saved_(state.shadowText) {}
    ~ShadowRestorer() { state_.shadowText = saved_; }
    ShadowRestorer(const ShadowRestorer&) = delete;
    ShadowRestorer& operator=(const ShadowRestorer&) = delete;

private:
    EditorState& state_;
    bool saved_;
};

void drawButtons(Editor& ed, const Rect& box, const BoxConstants& k, int selected) {
    ScreenDevice& s = ed.screen;
    const int sx = ed.profile.scaleX;
    const double sy = ed.profile.scaleY;
    const int top = nearest(box.y0 + 20 * sy), bottom = nearest(box.y0 + 35 * sy);
    const int labelY = nearest(box.y0 + 25 * sy);
    const auto left = [&](int i) { return box.x0 + sx * (k.margin + (i - 1) * k.pitch); };
    const auto right = [&](int i) { return box.x0 + sx * i * k.pitch; };

    ed.state.shadowText = false;
    for (int i = 1; i <= 2; ++i) {
        s.fillBox(left(i), top, right(i), bottom, 3);
        s.drawBox(left(i), top, right(i), bottom, 11);
        drawCentredText(ed, left(i), right(i), labelY, kButtonLabels[i - 1], 2 * sx, 11);
    }
    s.fillBox(left(selected), top, right(selected), bottom, 7);
    s.drawBox(left(selected), top, right(selected), bottom, 15);
    ed.state.shadowText = true;
    drawCentredText(ed, left(selected), right(selected), labelY, kButtonLabels[selected - 1], 2 * sx, 15);
}

}  // namespace

bool confirmBox(Editor& ed, const std::string& prompt, CloseAnswer onClose) {
    ScreenDevice& s = ed.screen;
    const ScreenProfile& p = ed.profile;
    const int w = p.screenWidth, h = p.screenHeight, sx = p.scaleX;
    const double sy = p.scaleY;
    const BoxConstants k = constantsFor(w);
    const Rect box{nearest(w / 2.0 - sx * k.halfWidth), nearest(h / 2.0 - 20 * sy), nearest(w / 2.0 + sx * k.halfWidth),
                   nearest(h / 2.0 + 20 * sy)};
    const int promptY = nearest(box.y0 + 12 * sy), promptSize = 2 * sx;

    const Rect saved = areaUnderBox(ed, box, promptY, prompt, promptSize);
    GraphicsArray under = GraphicsArray::reserve(elementCount(p.screenMode, saved.x0, saved.y0, saved.x1, saved.y1) + 1);
    s.captureRect(saved.x0, saved.y0, saved.x1, saved.y1, under);

    s.fillBox(box.x0, box.y0, box.x1, box.y1, 0);
    s.drawBox(box.x0, box.y0, box.x1, box.y1, 15);
    drawCentredText(ed, 0, w, promptY, prompt, promptSize, 15);

    const ShadowRestorer restoreShadow(ed.state);
    int selected = 1;
    std::string key;
    bool closed = false;
    for (;;) {
        drawButtons(ed, box, k, selected);
        key = nextKey(ed);
        // With two buttons the previous and the next one are the same.
        if (key.size() == 2 && key[0] == '\0' && (key[1] == kLeftScan || key[1] == kRightScan))
            selected = selected == 1 ? 2 : 1;
        if (key == std::string(1, kEnter)) break;
        if (key == std::string(1, kEsc)) {
            closed = s.keyWasClose();
            break;
        }
    }

    // Over black, the exclusive-or put gives back exactly the saved pixels.
    s.fillBox(saved.x0, saved.y0, saved.x1, saved.y1, 0);
    s.putImage(saved.x0, saved.y0, under, PutManner::Xor);

    if (closed) return onClose == CloseAnswer::Ok;
    return key[0] == kEnter && selected == 1;
}

}  // namespace tessaro
