/*
 * Takes the window in and out of full screen by SDL's own switch or, with no window manager, by
 * covering the display; a filled windowed_ marks the second route and holds the way back.
 */
#include "device/sdl/window_fullscreen.h"

namespace tessaro {

bool WindowFullscreen::sdlFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowFullscreen::fullscreen() const {
    return windowed_.has_value() || sdlFullscreen();
}

void WindowFullscreen::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (!on) {
        if (sdlFullscreen()) SDL_SetWindowFullscreen(window_, 0);
        if (windowed_) {
            SDL_SetWindowSize(window_, windowed_->w, windowed_->h);
            SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
            // While this is filled fullscreen() answers true, whatever SDL's flag says.
            windowed_.reset();
        }
        return;
    }
    SDL_Rect display;
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (server_.withoutWindowManager(window_) && index >= 0 && SDL_GetDisplayBounds(index, &display) == 0) {
        SDL_Rect was;
        // Read before the move below; afterwards only the display's own rectangle would be left to
        // return to.
        SDL_GetWindowPosition(window_, &was.x, &was.y);
        SDL_GetWindowSize(window_, &was.w, &was.h);
        windowed_ = was;
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
        return;
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace tessaro
