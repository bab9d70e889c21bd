#pragma once

#include <string>

#include "model/start_options.h"

namespace tessaro {

// What the page's address asks for, from the part after '#': options joined
// by '&', such as "mode=13&no-title".
//   mode=N     the screen mode, as the desktop editor's mode argument
//   no-title   start editing without the title screen
//   still      the clock stands and the cursor does not blink, for pictures
//              that must match the headless editor's
//   gw-basic   a new NAME.BAS is numbered, as the desktop's --gw-basic (the
//              page adds it too when the pupil ticked its line numbers box)
// Unknown options are named in `unknown` (the page says so) and change nothing.
struct PageOptions {
    StartOptions start;
    bool still = false;
    std::string unknown;
};

PageOptions parsePageOptions(const std::string& hash);

}  // namespace tessaro
