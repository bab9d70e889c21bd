/*
 * Works out a centred stage from the screen profile, draws it, and turns arrow scan codes into new
 * positions. It keeps nothing between calls: the caller holds the bounds and the point and passes
 * them in again for each key.
 */
#include "image/animate_stage.h"

#include "context/editor_context.h"
#include "device/keys.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr int kStep = 3;

}  // namespace

StageBounds stageBounds(const ScreenProfile& p) {
    const double w = p.screenWidth, h = p.screenHeight, sx = p.scaleX, sy = p.scaleY;
    // With a 640 x 480 screen and scales 2 and 2.4 this gives 120, 96, 520, 384.
    return {nearest(w / 2 - 100 * sx), nearest(h / 2 - 60 * sy), nearest(w / 2 + 100 * sx), nearest(h / 2 + 60 * sy)};
}

void drawStage(EditorContext& ed, const StageBounds& b, const std::string& title, const std::string& hint) {
    ScreenDevice& s = ed.screen;
    const double sy = ed.profile.scaleY;
    // The fill comes first, as it would wipe out the frame and both labels.
    s.fillBox(b.left, b.top, b.right + 3, b.bottom + 26, 0);
    s.drawBox(b.left, b.top, b.right + 3, b.bottom + 26, 15);
    const int size = nearest(2 * sy);
    drawCentredText(ed.target(), b.left, b.right, nearest(b.top + 5 * sy), title, size, 15);
    drawCentredText(ed.target(), b.left, b.right, nearest(b.bottom + 5 * sy), hint, size, 7);
}

StagePoint stageStart(const StageBounds& b) {
    return {b.left + 1, b.top + 26};
}

StagePoint movedOnStage(StagePoint at, int scanCode, const StageBounds& b, int cols, int rows) {
    switch (scanCode) {
    case kScanUp:
        // From the start row only one step up fits: with top 96, 122 goes to 119 and stays.
        if (b.top + 23 < at.y) at.y -= kStep;
        break;
    case kScanDown:
        if (at.y < b.bottom - rows - 2) at.y += kStep;
        break;
    case kScanLeft:
        if (b.left + 4 < at.x) at.x -= kStep;
        break;
    case kScanRight:
        // The last step ends at most at right - cols: with right 520 and 25 columns, 490 still
        // moves to 493, which stays.
        if (at.x < b.right - cols - 2) at.x += kStep;
        break;
    default: break;
    }
    return at;
}

}  // namespace tessaro
