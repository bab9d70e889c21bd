/*
 * Asks the X server directly for a window's size and for whether a window manager is running,
 * through Xlib functions looked up at run time. The constructor loads them only when SDL's current
 * video driver is x11, so SDL's video must have started before it runs. Otherwise, and whenever a
 * request fails, windowSize gives no value and withoutWindowManager gives false.
 */
#include "device/sdl/display_server.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace tessaro {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// SDL reads info.version to learn which layout of the structure the caller was built with, so it
// has to be filled in before the call.
std::optional<X11Window> x11Window(SDL_Window* window) {
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

struct Geometry {
    Window root = 0;
    unsigned width = 0, height = 0;
};

// XGetGeometry returns 0 on failure. It writes through every pointer it is given, so the position,
// border and depth need variables although they are dropped; the root window found on the way
// serves withoutWindowManager.
std::optional<Geometry> geometryOf(void* getGeometryFunction, const X11Window& x) {
    Geometry g;
    int left = 0, top = 0;
    unsigned border = 0, depth = 0;
    const auto getGeometry = reinterpret_cast<GetGeometry>(getGeometryFunction);
    if (!getGeometry(x.display, x.window, &g.root, &left, &top, &g.width, &g.height, &border, &depth))
        return std::nullopt;
    return g;
}

}  // namespace

// The X library is the one SDL itself talks through; it is looked up at run
// time so that the editor needs no X library of its own to build or to run
// on other video drivers.
DisplayServer::DisplayServer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    library_ = SDL_LoadObject("libX11.so.6");
    if (!library_) return;
    getGeometry_ = SDL_LoadFunction(library_, "XGetGeometry");
    getWindowAttributes_ = SDL_LoadFunction(library_, "XGetWindowAttributes");
}

// The looked-up functions belong to the library and must not be called after this.
DisplayServer::~DisplayServer() {
    if (library_) SDL_UnloadObject(library_);
}

std::optional<PixelSize> DisplayServer::windowSize(SDL_Window* window) const {
    if (!getGeometry_) return std::nullopt;
    const std::optional<X11Window> x = x11Window(window);
    const std::optional<Geometry> g = x ? geometryOf(getGeometry_, *x) : std::nullopt;
    // Sizes from 1 to 65536 pass, which also keeps the casts to int within range.
    if (!g || g->width == 0 || g->height == 0 || g->width > 1u << 16 || g->height > 1u << 16) return std::nullopt;
    return PixelSize{static_cast<int>(g->width), static_cast<int>(g->height)};
}

bool DisplayServer::withoutWindowManager(SDL_Window* window) const {
    if (!getGeometry_ || !getWindowAttributes_) return false;
    const std::optional<X11Window> x = x11Window(window);
    const std::optional<Geometry> g = x ? geometryOf(getGeometry_, *x) : std::nullopt;
    if (!g || !g->root) return false;
    XWindowAttributes attributes;
    const auto getWindowAttributes = reinterpret_cast<GetWindowAttributes>(getWindowAttributes_);
    if (!getWindowAttributes(x->display, g->root, &attributes)) return false;
    // A window manager selects SubstructureRedirectMask on the root window, and all_event_masks
    // joins the selections of all clients, so a clear bit means that none is running.
    return (attributes.all_event_masks & SubstructureRedirectMask) == 0;
}

#else

// Where SDL is built without its X11 driver there is no server to ask, and both questions get the
// same answers as on a failed request.
DisplayServer::DisplayServer() = default;
DisplayServer::~DisplayServer() = default;
std::optional<PixelSize> DisplayServer::windowSize(SDL_Window*) const {
    return std::nullopt;
}
bool DisplayServer::withoutWindowManager(SDL_Window*) const {
    return false;
}

#endif

}  // namespace tessaro
