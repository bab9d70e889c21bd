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

std::function<void()>* gLost = nullptr;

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

}  // namespace tessaro
