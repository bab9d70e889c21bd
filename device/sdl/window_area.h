#pragma once

#include <optional>

#include "device/sdl/letterbox.h"

namespace tessaro {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The part of the window surface that reaches the screen. The surface is put
// on the window from its top-left corner, so what shows is the surface as far
// as both SDL's idea of the window and, when the display server can be asked,
// the window's real size reach. The two differ without a window manager: full
// screen then leaves the window as it was, while SDL takes the desktop's size
// for the window's and sizes the surface for it.
PixelSize shownArea(PixelSize surface, PixelSize reported, std::optional<PixelSize> actual);

// Where the picture goes on the surface: letter-boxed into the shown area.
PictureBox pictureOnSurface(PixelSize surface, PixelSize reported, std::optional<PixelSize> actual);

// Follows full screen through the looks taken at the window, to tell when SDL
// has to be given the window's real size. Without a window manager the window
// never takes the size SDL assumes for full screen, and leaving full screen
// brings no event that would set SDL's idea back, so the surface stays
// desktop-sized for good. Only then is SDL corrected: where a window manager
// did take the window to full screen, the real size just after leaving may
// still be the full-screen one, and telling SDL that would keep the window
// that large.
class FullscreenSizeWatch {
public:
    // One look: whether the window is full screen, SDL's size for it and the
    // server's (when known). Returns the size to give SDL, if any.
    std::optional<PixelSize> look(bool fullscreen, PixelSize reported, std::optional<PixelSize> actual);

private:
    bool wasFullscreen_ = false;
    bool taken_ = false;    // the window had SDL's size at some look while full screen
    bool pending_ = false;  // left full screen that was never taken; SDL still to be told
};

}  // namespace tessaro
