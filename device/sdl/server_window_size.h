#pragma once

#include <optional>

#include "device/sdl/window_area.h"

struct SDL_Window;

namespace tessaro {

// Asks the display server itself how large a window is, for the times SDL's
// own figure is only what it assumed (full screen without a window manager
// on X11). Where the server cannot be asked (another video driver, no X
// library) the answer is always "not known" and SDL's figure stands.
class ServerWindowSize {
public:
    ServerWindowSize();
    ~ServerWindowSize();
    ServerWindowSize(const ServerWindowSize&) = delete;
    ServerWindowSize& operator=(const ServerWindowSize&) = delete;

    std::optional<PixelSize> of(SDL_Window* window) const;

private:
    void* library_ = nullptr;
    void* getGeometry_ = nullptr;
};

}  // namespace tessaro
