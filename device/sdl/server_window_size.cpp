#include "device/sdl/server_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace tessaro {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

}  // namespace

// The X library is the one SDL itself talks through; it is looked up at run
// time so that the editor needs no X library of its own to build or to run
// on other video drivers.
ServerWindowSize::ServerWindowSize() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    library_ = SDL_LoadObject("libX11.so.6");
    if (library_) getGeometry_ = SDL_LoadFunction(library_, "XGetGeometry");
}

ServerWindowSize::~ServerWindowSize() {
    if (library_) SDL_UnloadObject(library_);
}

std::optional<PixelSize> ServerWindowSize::of(SDL_Window* window) const {
    if (!getGeometry_ || !window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    const auto getGeometry = reinterpret_cast<GetGeometry>(getGeometry_);
    if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

#else

ServerWindowSize::ServerWindowSize() = default;
ServerWindowSize::~ServerWindowSize() = default;
std::optional<PixelSize> ServerWindowSize::of(SDL_Window*) const { return std::nullopt; }

#endif

}  // namespace tessaro
