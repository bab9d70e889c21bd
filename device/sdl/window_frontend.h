#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "device/frontend.h"

namespace tessaro {

struct WindowOptions {
    int scale = 0;  // 0: the largest whole scale within two thirds of the display (firstWindowSize)
    bool fullscreen = false;
    std::string title = "Tessaro";
};

// No window could be opened (no display, or the display refused one). The
// message is one line that says how to run the editor anyway.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The editor in an SDL window: keys from the keyboard and the pointer from the
// mouse or a touch screen in one queue, the picture shown at 4:3 letter-boxed
// in a resizable window, and polling paced to the display.
// The window opens sized for firstMode (hidden while that is the text
// screen). When the connection to the display breaks, displayLost is called
// at once and the program ends with status 1 (see DisplayLossWatch): it is
// the last chance to keep the work. Throws WindowUnavailable.
std::unique_ptr<Frontend> openWindowFrontend(const WindowOptions& options, int firstMode,
                                             std::function<void()> displayLost = {});

}  // namespace tessaro
