#include "image/play_frames.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/day_clock.h"
#include "device/element_count.h"
#include "device/graphics_array.h"
#include "device/keys.h"
#include "device/nearest.h"
#include "device/screen_device.h"
#include "image/animate_stage.h"
#include "model/cell_geometry.h"
#include "model/number_text.h"
#include "ui/buffer_shapes.h"
#include "ui/message_box.h"
#include "ui/shape_pictures.h"

namespace tessaro {

namespace {

struct PlayTexts {
    const char* title;
    const char* rate;
    const char* oneRate;
    const char* hint;
};
constexpr PlayTexts kTexts{"Play :", " frames a second", " frame a second", "PgUp/PgDn speed  Enter end"};

constexpr int kRateCount = static_cast<int>(std::size(kPlayRates));

// A rectangle of the screen captured so that it can be put back as it was.
class SavedRect {
public:
    SavedRect(ScreenDevice& s, int x1, int y1, int x2, int y2)
        : x_(x1), y_(y1), array_(GraphicsArray::reserve(elementCount(s.mode(), x1, y1, x2, y2) + 1)) {
        s.captureRect(x1, y1, x2, y2, array_);
    }
    void restore(ScreenDevice& s) const { s.putImage(x_, y_, array_, PutManner::Pset); }

private:
    int x_, y_;
    GraphicsArray array_;
};

// PgUp or + plays faster, PgDn or - slower; no other key changes the rate.
int rateChange(const std::string& key) {
    if (key == "+" || (isExtendedKey(key) && scanCodeOf(key) == kScanPgUp)) return 1;
    if (key == "-" || (isExtendedKey(key) && scanCodeOf(key) == kScanPgDn)) return -1;
    return 0;
}

// The animate stage, moved right as far as it must be to keep clear of the
// preview frame, where the frames play too: a wide grid's frame reaches into
// the stage's place. It stays on the screen, narrowed if it must be.
StageBounds playStage(const EditorContext& ed) {
    StageBounds b = stageBounds(ed.profile);
    const int gap = 2 * ed.profile.scaleX;
    const int shift = std::max(0, nearest(previewFrame(ed).x2) + gap - b.left);
    b.left += shift;
    b.right = std::min(b.right + shift, ed.profile.screenWidth - 4);
    return b;
}

class Player {
public:
    Player(EditorContext& ed, const std::vector<ShapeCells>& frames)
        : ed_(ed),
          s_(ed.screen),
          bounds_(playStage(ed)),
          at_(stageStart(bounds_)),
          corner_(previewCorner(ed.profile, ed.state.gridCols)) {
        for (const ShapeCells& frame : frames) blocks_.push_back(animateBlock(frame));
    }

    void run() {
        const int cols = ed_.state.gridCols, rows = ed_.state.gridRows;
        // Both areas must be captured before drawAll paints over them.
        const SavedRect stage(s_, bounds_.left, bounds_.top, bounds_.right + 3, bounds_.bottom + 26);
        const int px = nearest(corner_.x), py = nearest(corner_.y);
        const SavedRect preview(s_, px, py, px + cols, py + rows + 1);
        drawAll();
        shownAt_ = s_.secondsToday();
        for (;;) {
            const std::string key = s_.pollKey();
            if (key.empty()) {
                nextFrameWhenDue();
            } else if (isOrdinaryKey(key, kKeyEnter) || isOrdinaryKey(key, kKeyEsc)) {
                break;
            } else if (const int change = rateChange(key)) {
                // The index stays within kPlayRates: at 30 frames a second a further PgUp leaves
                // the rate as it is.
                rate_ = std::clamp(rate_ + change, 0, kRateCount - 1);
                drawAll();
            } else if (isExtendedKey(key)) {
                const StagePoint to = movedOnStage(at_, scanCodeOf(key), bounds_, cols, rows);
                // The old position is blanked while at_ still holds it; otherwise the moved frame
                // would leave a copy behind.
                s_.fillPixelBox(at_.x, at_.y, at_.x + cols, at_.y + rows + 1, 0);
                at_ = to;
                drawFrame();
            }
        }
        stage.restore(s_);
        preview.restore(s_);
    }

private:
    void drawAll() {
        drawStage(ed_, bounds_, playTitle(kPlayRates[rate_]), kTexts.hint);
        drawFrame();
    }

    void drawFrame() {
        const GraphicsArray& block = blocks_[frame_];
        // Pset overwrites the pixels beneath, so a new frame replaces the last one without erasing
        // it first.
        s_.putImage(at_.x, at_.y, block, PutManner::Pset);
        s_.putImage(corner_.x, corner_.y, block, PutManner::Pset);
    }

    // The clock counts from midnight, so a time before the last change is
    // one of the next day.
    void nextFrameWhenDue() {
        const double now = s_.secondsToday();
        double elapsed = now - shownAt_;
        // With the last change at 86399.9 and now at 0.1, elapsed is -86399.8 and becomes 0.2,
        // which is enough for the next frame at 6 a second.
        if (elapsed < 0) elapsed += kSecondsPerDay;
        if (elapsed < 1.0 / kPlayRates[rate_]) return;
        // Timing restarts from now, so a late poll advances one frame and skips none.
        shownAt_ = now;
        frame_ = (frame_ + 1) % blocks_.size();
        drawFrame();
    }

    EditorContext& ed_;
    ScreenDevice& s_;
    StageBounds bounds_;
    StagePoint at_;
    RealPoint corner_;
    std::vector<GraphicsArray> blocks_;
    std::size_t frame_ = 0;
    int rate_ = kFirstPlayRate;
    double shownAt_ = 0;
};

}  // namespace

std::string playTitle(int perSecond) {
    return kTexts.title + numberText(perSecond) + (perSecond == 1 ? kTexts.oneRate : kTexts.rate);
}

void playFrames(EditorContext& ed) {
    const std::vector<ShapeCells> frames = frameShapes(ed);
    // An empty list must stop here, because Player indexes blocks_ and takes a remainder by its
    // size.
    if (frames.empty()) {
        messageBox(ed.target(), kNoFramesText, MessageForm::Error);
        return;
    }
    Player(ed, frames).run();
}

}  // namespace tessaro
