/*
 * Draws a question box over the screen and later undoes it from a list of saved areas. The
 * constructor saves the panel's rectangle, and prompt and field each save what they are about to
 * cover before they draw. Closing replays the list backwards.
 */
#include "ui/prompt_panel.h"

#include <algorithm>

#include "device/nearest.h"
#include "device/screen_device.h"
#include "ui/input_field.h"
#include "ui/screen_under.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr int kFieldRow = 10;

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

// On a 480-row screen scaleY is 2.4, so rows 48 and 88 become 115 and 211.
Rect PromptPanel::rectangle(const ScreenProfile& profile) {
    const int sx = profile.scaleX;
    const double sy = profile.scaleY;
    return {56 * sx, nearest(48 * sy), 260 * sx, nearest(88 * sy)};
}

PromptPanel::PromptPanel(const DrawTarget& target)
    : target_(target), rect_(rectangle(target.profile)), mode_(target.screen.mode()) {
    // The capture must come before clear paints over the pixels. If it throws, nothing has been
    // drawn yet.
    saved_.push_back({rect_, captureArea(target_.screen, rect_)});
    clear();
}

PromptPanel::~PromptPanel() {
    try {
        close();
    } catch (...) {
        // A destructor may run while an error unwinds; a second one must not
        // end the program.
    }
}

void PromptPanel::clear() {
    ScreenDevice& s = target_.screen;
    s.fillBox(rect_.x0, rect_.y0, rect_.x1, rect_.y1, 0);
    s.drawBox(rect_.x0, rect_.y0, rect_.x1, rect_.y1, 11);
}

void PromptPanel::save(Rect area) {
    const ScreenDevice& s = target_.screen;
    // The edges are inclusive, hence the - 1. An area wholly off the screen ends up empty and is
    // dropped.
    area = {std::max(area.x0, 0),
            std::max(area.y0, 0),
            std::min(area.x1, s.width() - 1),
            std::min(area.y1, s.height() - 1)};
    if (area.empty()) return;
    for (const SavedArea& a : saved_)
        if (contains(a.area, area)) return;
    saved_.push_back({area, captureArea(target_.screen, area)});
}

void PromptPanel::prompt(std::string_view text) {
    const int size = 2 * target_.profile.scaleX;
    const int y = nearest(rect_.y0 + 5 * target_.profile.scaleY);
    save(textBounds(centredTextStart(rect_.x0, rect_.x1, text, size), y, text, size));
    drawCentredText(target_, rect_.x0, rect_.x1, y, text, size, 15);
}

std::string PromptPanel::field(int column, int maxLength) {
    // inputField draws while the user types, so the save cannot wait until it returns.
    save(inputFieldArea(target_.screen, column, kFieldRow, maxLength));
    return inputField(target_.screen, column, kFieldRow, maxLength);
}

void PromptPanel::close() {
    if (!open_) return;
    // Cleared before the pictures go back, so that an error on the way does not make the
    // destructor try again.
    open_ = false;
    if (target_.screen.mode() != mode_) return;
    // The areas overlap; putting them back newest first leaves each pixel as
    // the oldest save, taken before anything was drawn there, holds it.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        target_.screen.putImage(it->area.x0, it->area.y0, it->under, PutManner::Pset);
    saved_.clear();
}

}  // namespace tessaro
