#pragma once

#include "model/screen_profile.h"

namespace tessaro {

class ScreenDevice;

// What a dialog or a label needs of the editor: the screen to draw on, its
// profile, and whether labels are drawn with their black shadow.
struct DrawTarget {
    ScreenDevice& screen;
    const ScreenProfile& profile;
    bool shadowText;
};

}  // namespace tessaro
