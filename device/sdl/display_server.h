#pragma once

#include <optional>

#include "device/sdl/window_area.h"

struct SDL_Window;

namespace tessaro {

// Asks the display server itself what SDL cannot say: how large a window
// really is, for the times SDL's own figure is only what it assumed (full
// screen without a window manager on X11), and whether a window manager runs
// at all. Where the server cannot be asked (another video driver, no X
// library) nothing is known and SDL's own ways stand.
class DisplayServer {
public:
    DisplayServer();
    ~DisplayServer();
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    std::optional<PixelSize> windowSize(SDL_Window* window) const;

    // True only when the server is known to have no window manager: no
    // client holds the redirection of the root window's children, which a
    // window manager takes to place and size every window.
    bool withoutWindowManager(SDL_Window* window) const;

private:
    void* library_ = nullptr;
    void* getGeometry_ = nullptr;
    void* getWindowAttributes_ = nullptr;
};

}  // namespace tessaro
