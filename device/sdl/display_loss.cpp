#include "device/sdl/display_loss.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tessaro {

namespace {

// Xlib's own types, kept opaque: the handler is looked up at run time, as
// DisplayServer looks up its calls, so that no X library is needed to build.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using ErrorHandler = int (*)(void* display, void* event);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

std::function<void()>* gLost = nullptr;

// The part of Xlib's XErrorEvent that says what failed.
struct XErrorFacts {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

extern "C" int requestFailed(void*, void* event) {
    // Xlib's own handler ends the process on any failed request, such as
    // SDL's wake-up message to a window the server has already let go: a
    // request that failed is said once and the editor goes on.
    static bool said = false;
    if (!said) {
        said = true;
        const auto* e = static_cast<const XErrorFacts*>(event);
        std::fprintf(stderr,
                     "tesro2: the display refused a request (error %d, request %d); going on\n",
                     e->error_code,
                     e->request_code);
    }
    return 0;
}

extern "C" int displayLost(void*) {
    // Xlib ends the process once this returns; it must not return.
    if (gLost && *gLost) {
        try {
            (*gLost)();
        } catch (...) {
        }
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<void()> lost) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!lost || !driver || std::strcmp(driver, "x11") != 0) return;
    library_ = SDL_LoadObject("libX11.so.6");
    if (!library_) return;
    setHandler_ = SDL_LoadFunction(library_, "XSetIOErrorHandler");
    if (!setHandler_) return;
    gLost = new std::function<void()>(std::move(lost));
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipeBefore_);
    const auto set = reinterpret_cast<SetIoErrorHandler>(setHandler_);
    previous_ = reinterpret_cast<void*>(set(displayLost));
}

DisplayLossWatch::~DisplayLossWatch() {
    if (setHandler_ && gLost) {
        reinterpret_cast<SetIoErrorHandler>(setHandler_)(reinterpret_cast<IoErrorHandler>(previous_));
        delete gLost;
        gLost = nullptr;
        sigaction(SIGPIPE, &pipeBefore_, nullptr);
    }
    if (library_) SDL_UnloadObject(library_);
}

void keepRefusedRequestsFromEndingTheProcess() {
    const char* drivers = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (drivers && !std::strstr(drivers, "x11")) return;
    // Loaded once and kept: the handler stays until the process ends, past
    // the window's own end, where SDL still talks to the server.
    static void* const library = SDL_LoadObject("libX11.so.6");
    if (!library) return;
    if (void* const set = SDL_LoadFunction(library, "XSetErrorHandler"))
        reinterpret_cast<SetErrorHandler>(set)(requestFailed);
}

}  // namespace tessaro
