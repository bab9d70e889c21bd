/*
 * Switches the editor to a screen mode and draws its title bar. The profile has to be in place
 * first, because the mode set and the sizes drawn come from it.
 */
#include "ui/setup_screen.h"

#include "context/editor_context.h"
#include "device/device_error.h"
#include "device/nearest.h"
#include "model/product.h"
#include "model/screen_profile.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

struct TitleBarTexts {
    const char* name;
    const char* credit;
};
constexpr TitleBarTexts kTitleBar{kProductVersionLine, kDatedCreditLine};

}  // namespace

void setupScreen(EditorContext& ed, int16_t& requestedMode) {
    const auto profile = profileFor(requestedMode);
    // An unknown mode is refused before the editor or the screen changes.
    if (!profile) throw DeviceError(kIllegalFunctionCall);
    ed.profile = *profile;
    requestedMode = profile->requestedMode;
    ed.profile.requestedMode = requestedMode;
    ScreenDevice& s = ed.screen;
    s.setMode(ed.profile.screenMode);

    const double w = ed.profile.screenWidth, sx = ed.profile.scaleX, sy = ed.profile.scaleY;
    // On a 640 x 480 screen this covers 120 to 520 across and 0 to 60 down.
    s.fillBox(w / 2 - 100 * sx, 0, w / 2 + 100 * sx, 25 * sy, 1);
    s.drawBox(w / 2 - 100 * sx, 0, w / 2 + 100 * sx, 25 * sy, 9);
    // Has to precede the target() calls, which pass the shadow setting on to the text.
    ed.state.shadowText = true;
    drawCentredText(ed.target(), 0, ed.profile.screenWidth, nearest(4 * sy), kTitleBar.name, 3 * ed.profile.scaleX, 10);
    drawCentredText(
        ed.target(), 0, ed.profile.screenWidth, nearest(16 * sy), kTitleBar.credit, 2 * ed.profile.scaleX, 14);
}

}  // namespace tessaro
