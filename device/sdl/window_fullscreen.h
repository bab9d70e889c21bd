#pragma once

#include <SDL.h>

#include <optional>

#include "device/sdl/display_server.h"
#include "device/sdl/fullscreen_toggles.h"

namespace tessaro {

// Full screen for the editor's window, switched without waiting. SDL asks the
// window manager for full screen and waits for its answer; on X11 with no
// window manager no answer comes, and every switch would hold the program
// for a tenth of a second. There the window is simply moved and sized to
// cover its display (nothing else would frame or place it), and put back
// where it was to leave; elsewhere SDL's full screen stands.
class WindowFullscreen final : public FullscreenSwitch {
public:
    WindowFullscreen(SDL_Window* window, const DisplayServer& server) : window_(window), server_(server) {}

    bool fullscreen() const override;
    void setFullscreen(bool on) override;

private:
    bool sdlFullscreen() const;

    SDL_Window* window_;
    const DisplayServer& server_;
    std::optional<SDL_Rect> windowed_;  // while the window covers its display: where it was
};

}  // namespace tessaro
