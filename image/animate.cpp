#include "image/animate.h"

#include <string>

#include "device/graphics_array.h"
#include "device/keys.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "context/editor_context.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/preview_image.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

struct AnimateTexts {
    const char* title;
    const char* hint;
};
constexpr AnimateTexts kTexts{"Animate", "Use arrow key to move image"};

constexpr int kStep = 3;

struct Point {
    int x, y;
};

// The stage bounds L, T, R and B; the stage itself reaches to (R + 3, B + 26).
struct StageBounds {
    int left, top, right, bottom;
};

StageBounds stageBounds(const ScreenProfile& p) {
    const double w = p.screenWidth, h = p.screenHeight, sx = p.scaleX, sy = p.scaleY;
    return {nearest(w / 2 - 100 * sx), nearest(h / 2 - 60 * sy), nearest(w / 2 + 100 * sx), nearest(h / 2 + 60 * sy)};
}

void drawStage(EditorContext& ed, const StageBounds& b) {
    ScreenDevice& s = ed.screen;
    const double sy = ed.profile.scaleY;
    s.fillBox(b.left, b.top, b.right + 3, b.bottom + 26, 0);
    s.drawBox(b.left, b.top, b.right + 3, b.bottom + 26, 15);
    const int size = nearest(2 * sy);
    drawCentredText(ed.target(), b.left, b.right, nearest(b.top + 5 * sy), kTexts.title, size, 15);
    drawCentredText(ed.target(), b.left, b.right, nearest(b.bottom + 5 * sy), kTexts.hint, size, 7);
}

// Each bound is tested on the position before the move.
Point moved(Point at, int scanCode, const StageBounds& b, int cols, int rows) {
    switch (scanCode) {
    case kScanUp:
        if (b.top + 23 < at.y) at.y -= kStep;
        break;
    case kScanDown:
        if (at.y < b.bottom - rows - 2) at.y += kStep;
        break;
    case kScanLeft:
        if (b.left + 4 < at.x) at.x -= kStep;
        break;
    case kScanRight:
        if (at.x < b.right - cols - 2) at.x += kStep;
        break;
    default: break;
    }
    return at;
}

}  // namespace

void animateImage(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    const GraphicsArray block = animateBlock(currentShape(ed));
    const StageBounds b = stageBounds(ed.profile);
    drawStage(ed, b);
    Point at{b.left + 1, b.top + 26}, previous = at;
    for (;;) {
        // A key already waiting is taken before the block is drawn, so a
        // held-down arrow moves it once per repeated key.
        std::string key = s.pollKey();
        // XOR takes away the copy drawn last (on the first pass it draws onto
        // the black stage); PSET draws the block where it is now.
        s.putImage(previous.x, previous.y, block, PutManner::Xor);
        s.putImage(at.x, at.y, block, PutManner::Pset);
        if (key.empty()) key = nextKey(s);
        previous = at;
        if (isExtendedKey(key)) at = moved(at, scanCodeOf(key), b, ed.state.gridCols, ed.state.gridRows);
        if (isOrdinaryKey(key, kKeyEnter) || isOrdinaryKey(key, kKeyEsc)) break;
    }
    redrawAll(ed);
}

}  // namespace tessaro
