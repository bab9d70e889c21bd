#include "device/sdl/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/keys.h"
#include "device/mode_table.h"
#include "device/palette.h"
#include "device/sdl/display_loss.h"
#include "device/sdl/display_server.h"
#include "device/sdl/first_window_size.h"
#include "device/sdl/frame_convert.h"
#include "device/sdl/frame_pacer.h"
#include "device/sdl/fullscreen_toggles.h"
#include "device/sdl/input_queue.h"
#include "device/sdl/key_mapping.h"
#include "device/sdl/letterbox.h"
#include "device/sdl/pointer_mapping.h"
#include "device/sdl/touch_press.h"
#include "device/sdl/wall_clock.h"
#include "device/sdl/window_area.h"
#include "device/sdl/window_fullscreen.h"

namespace tessaro {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool envSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

WindowUnavailable unavailable(std::string why) {
    std::replace(why.begin(), why.end(), '\n', ' ');
    if (why.empty()) why = "no display";
    return WindowUnavailable("cannot open a window (" + why +
                             "); run it on a display, under a virtual one (xvfb-run -a tesro2 ...), "
                             "or with --headless --keys FILE");
}

// More separate places changed than this and one rectangle around them all
// is sent instead: each place is a request of its own to the display server.
constexpr std::size_t kMostRegions = 256;

class WindowFrontend final : public Frontend {
public:
    // The window comes hidden; it is shown at once when show is set, else at
    // the first graphics mode. displayLost: as for openWindowFrontend.
    WindowFrontend(SDL_Window* window, bool fullscreen, bool show, std::function<void()> displayLost);
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    InputEvent pollInput(Framebuffer& screen) override;
    bool keyWasClose() const override { return lastWasClose_; }
    bool shiftHeld() override;
    double secondsToday() override { return secondsSinceLocalMidnight(std::chrono::system_clock::now()); }
    void modeChanged(int mode, Framebuffer& screen) override;
    void presentFrame(Framebuffer& screen) override;

private:
    void drainEvents();
    void handleEvent(const SDL_Event& event);
    void flushTranslator();
    void queueKeys(std::vector<std::string>& keys);
    void queueClose();
    void handleButton(const SDL_MouseButtonEvent& button);
    void holdModifiers();
    std::optional<PicturePoint> pictureAt(int windowX, int windowY) const;
    void waitForFrame(bool untilKey);
    void present(Framebuffer& screen);
    bool adoptSurface(SDL_Surface* surface);
    void checkWindowSize();
    PixelSize reportedSize() const;
    void forgetSurface();
    void switchFullscreen();
    void updateRate();

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;  // the window's own, owned by SDL
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    SDL_Surface* staging_ = nullptr;  // 32-bit pixels to blit from when the window's are not 32-bit
    DisplayServer server_;
    // Kept to the end of the destructor: closing the window talks to the
    // server as well.
    DisplayLossWatch lossWatch_;
    WindowFullscreen fullscreen_{window_, server_};
    FullscreenToggles toggles_;
    std::optional<PixelSize> actualSize_;
    bool actualSizeStale_ = true;
    FullscreenSizeWatch sizeWatch_;
    PictureBox box_{};
    PointerGeometry pointerGeometry_{};  // of the picture last drawn, for the pointer's positions
    PixelLookup lookup_{};
    int lookupMode_ = -1;
    int mode_ = 0;
    bool visible_ = false;
    bool repaintAll_ = true;
    // The framebuffer's changes of one frame, the window rectangles they
    // were converted into and those handed to SDL; kept between frames.
    std::vector<Rect> regions_;
    std::vector<Rect> written_;
    std::vector<SDL_Rect> updates_;
    KeyTranslator translator_;
    InputQueue input_;
    TouchPress finger_;
    bool lastWasClose_ = false;
    FramePacer pacer_;
};

WindowFrontend::WindowFrontend(SDL_Window* window, bool fullscreen, bool show, std::function<void()> displayLost)
    : window_(window), lossWatch_(std::move(displayLost)), pacer_(paceRate(0), steadySeconds()) {
    // Full screen is set before the window is first shown, so that it shows
    // full screen from the start.
    if (fullscreen) fullscreen_.setFullscreen(true);
    if (show) {
        SDL_ShowWindow(window_);
        visible_ = true;
    }
    updateRate();
    // Events nobody reads would only wake the frame wait. A touch comes as
    // the mouse SDL makes of it, its left button.
    for (Uint32 type : {SDL_KEYUP, SDL_MOUSEWHEEL, SDL_TEXTEDITING, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
        SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
}

WindowFrontend::~WindowFrontend() {
    SDL_StopTextInput();
    SDL_FreeSurface(staging_);
    // No event is taken from here on. SDL wakes a wait it believes still
    // running with a message to the window that an event names, and a
    // message to the window being destroyed comes back refused from the
    // server as SDL closes its connections (said on standard error, see
    // keepRefusedRequestsFromEndingTheProcess).
    SDL_SetEventFilter([](void*, SDL_Event*) { return 0; }, nullptr);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

InputEvent WindowFrontend::pollInput(Framebuffer& screen) {
    drainEvents();
    finger_.tick(input_, steadySeconds());
    if (input_.empty()) {
        switchFullscreen();
        present(screen);
        waitForFrame(true);
        finger_.tick(input_, steadySeconds());
    }
    if (input_.empty()) {
        lastWasClose_ = false;
        return {};
    }
    InputQueue::Entry next = input_.pop();
    lastWasClose_ = next.close;
    return std::move(next.event);
}

bool WindowFrontend::shiftHeld() {
    // The modifier state moves only as SDL takes in events.
    SDL_PumpEvents();
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

void WindowFrontend::modeChanged(int mode, Framebuffer& screen) {
    mode_ = mode;
    if (screen.width() == 0) {
        if (visible_) SDL_HideWindow(window_);
        visible_ = false;
        return;
    }
    if (!visible_) {
        SDL_ShowWindow(window_);
        visible_ = true;
    }
    repaintAll_ = true;
    present(screen);
}

void WindowFrontend::presentFrame(Framebuffer& screen) {
    drainEvents();
    switchFullscreen();
    present(screen);
    waitForFrame(false);
}

void WindowFrontend::drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    flushTranslator();
}

void WindowFrontend::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT) flushTranslator();
    switch (event.type) {
    case SDL_QUIT:
        // Some SDL versions follow a window close with a quit: one close, one Esc.
        if (!input_.lastIsClose()) queueClose();
        break;
    case SDL_WINDOWEVENT:
        // A real resize that matches the size SDL had assumed brings no
        // resize event, only an expose or a move; each is a reason to ask.
        actualSizeStale_ = true;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: queueClose(); break;
        case SDL_WINDOWEVENT_MOVED: updateRate(); break;
        // A stroke ends when the window loses the keyboard, as the editor
        // may never see the button's release.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            input_.releaseAll();
            finger_.cancel();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: repaintAll_ = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (isFullscreenToggle(event)) {
            if (!event.key.repeat) toggles_.press();
            break;
        }
        [[fallthrough]];
    case SDL_TEXTINPUT: {
        std::vector<std::string> keys;
        translator_.feed(event, keys);
        queueKeys(keys);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        holdModifiers();
        handleButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        holdModifiers();
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            finger_.move(input_, pictureAt(event.motion.x, event.motion.y), {event.motion.x, event.motion.y});
            break;
        }
        input_.move(pictureAt(event.motion.x, event.motion.y),
                    (event.motion.state & SDL_BUTTON_LMASK) != 0,
                    (event.motion.state & SDL_BUTTON_RMASK) != 0);
        break;
    default: break;
    }
}

// The modifiers the pointer's shapes are chosen by, as the keyboard holds
// them at the event.
void WindowFrontend::holdModifiers() {
    const SDL_Keymod held = SDL_GetModState();
    input_.holdModifiers((held & KMOD_SHIFT) != 0, (held & KMOD_CTRL) != 0, (held & KMOD_ALT) != 0);
}

// The left and right buttons; the middle one and the rest do nothing.
void WindowFrontend::handleButton(const SDL_MouseButtonEvent& button) {
    PointerButton which;
    if (button.button == SDL_BUTTON_LEFT) {
        which = PointerButton::Left;
    } else if (button.button == SDL_BUTTON_RIGHT) {
        which = PointerButton::Right;
    } else {
        return;
    }
    const std::optional<PicturePoint> at = pictureAt(button.x, button.y);
    // A finger comes as the left button; how long it stays decides.
    if (button.which == SDL_TOUCH_MOUSEID && which == PointerButton::Left) {
        if (button.state == SDL_PRESSED) {
            finger_.down(input_, at, {button.x, button.y}, steadySeconds());
        } else {
            finger_.up(input_, at);
        }
        return;
    }
    if (button.state == SDL_PRESSED) {
        input_.press(which, at);
    } else {
        input_.release(which, at);
    }
}

std::optional<PicturePoint> WindowFrontend::pictureAt(int windowX, int windowY) const {
    if (!visible_) return std::nullopt;
    return pictureUnderPointer(pointerGeometry_, windowX, windowY);
}

void WindowFrontend::flushTranslator() {
    std::vector<std::string> keys;
    translator_.flush(keys);
    queueKeys(keys);
}

void WindowFrontend::queueKeys(std::vector<std::string>& keys) {
    for (std::string& key : keys) input_.key(std::move(key));
}

void WindowFrontend::queueClose() {
    input_.key(ordinaryKey(kKeyEsc), true);
}

void WindowFrontend::waitForFrame(bool untilKey) {
    for (;;) {
        if (untilKey && !input_.empty()) return;
        const double now = steadySeconds();
        const double left = pacer_.secondsLeft(now);
        if (left <= 0) {
            pacer_.frameDone(now);
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(left * 1000.0))))) {
            handleEvent(event);
            drainEvents();
        }
    }
}

void WindowFrontend::present(Framebuffer& screen) {
    if (!visible_ || screen.width() <= 0 || screen.height() <= 0) return;
    if (actualSizeStale_) checkWindowSize();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        repaintAll_ = true;
        return;
    }
    if ((surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) && !adoptSurface(surface))
        return;
    SDL_Surface* target = staging_ ? staging_ : surface;
    const PictureBox box = pictureOnSurface({surface->w, surface->h}, reportedSize(), actualSize_);
    if (box != box_) {
        box_ = box;
        repaintAll_ = true;
    }
    pointerGeometry_.box = box_;
    pointerGeometry_.pictureWidth = screen.width();
    pointerGeometry_.pictureHeight = screen.height();
    pointerGeometry_.windowPixels = reportedSize();
    SDL_GetWindowSize(window_, &pointerGeometry_.windowUnits.width, &pointerGeometry_.windowUnits.height);
    if (lookupMode_ != mode_) {
        const Palette& palette = modePalette(mode_);
        for (std::size_t i = 0; i < lookup_.size(); ++i)
            lookup_[i] = SDL_MapRGB(target->format, palette[i].r, palette[i].g, palette[i].b);
        lookupMode_ = mode_;
        repaintAll_ = true;
    }

    const bool all = repaintAll_;
    if (all) {
        screen.takeDirty();
        regions_.assign(1, Rect{0, 0, screen.width() - 1, screen.height() - 1});
    } else {
        screen.takeDirtyRegions(regions_, kMostRegions);
        if (regions_.empty()) return;
    }
    // From here a failure leaves repaintAll_ set, so the next frame redraws
    // everything, including what this one had to change.
    repaintAll_ = true;
    if (all && SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)) != 0) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const PixelTarget pixels{static_cast<uint32_t*>(target->pixels), target->pitch, target->w, target->h};
    convertRegions(screen, regions_, lookup_, pixels, box_, written_);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

    updates_.clear();
    if (all) {
        updates_.push_back({0, 0, target->w, target->h});
    } else {
        for (const Rect& w : written_) updates_.push_back({w.x0, w.y0, w.width(), w.height()});
    }
    if (updates_.empty()) {
        repaintAll_ = false;
        return;
    }
    if (staging_) {
        for (SDL_Rect& update : updates_) {
            SDL_Rect into = update;
            if (SDL_BlitSurface(staging_, &update, surface, &into) != 0) return;
        }
    }
    if (SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size())) != 0) {
        forgetSurface();
        return;
    }
    repaintAll_ = false;
}

bool WindowFrontend::adoptSurface(SDL_Surface* surface) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
    surface_ = nullptr;
    repaintAll_ = true;
    actualSizeStale_ = true;
    lookupMode_ = -1;
    if (surface->format->BytesPerPixel != 4) {
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!staging_) return false;
    }
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    return true;
}

// SDL sizes the surface for the window it believes in. Where nothing carries
// out SDL's full screen (a window manager that ignores the request, or one
// that has quit since) full screen changes that belief but not the window, so
// the surface overhangs the window and only its top-left part shows; the
// picture goes there. The server is asked again only after a window event, a
// change of full screen or a new surface.
void WindowFrontend::checkWindowSize() {
    actualSize_ = server_.windowSize(window_);
    actualSizeStale_ = false;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (const std::optional<PixelSize> real = sizeWatch_.look(full, reportedSize(), actualSize_)) {
        // SDL gives up its surface for one of the real size; the next
        // present asks again to see that it took.
        SDL_SetWindowSize(window_, real->width, real->height);
        actualSizeStale_ = true;
    }
}

PixelSize WindowFrontend::reportedSize() const {
    PixelSize size;
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    return size;
}

// A window surface that refused an update is given up; the next present asks
// SDL for a fresh one and paints it whole.
void WindowFrontend::forgetSurface() {
    surface_ = nullptr;
    repaintAll_ = true;
#if SDL_VERSION_ATLEAST(2, 28, 0)
    SDL_DestroyWindowSurface(window_);
#endif
}

// Keys are taken from the event queue before and apart from the switch, so
// a burst of presses never holds up the keys typed after it.
void WindowFrontend::switchFullscreen() {
    if (!toggles_.frame(fullscreen_, !input_.empty())) return;
    actualSizeStale_ = true;
    repaintAll_ = true;
}

void WindowFrontend::updateRate() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    int hz = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    pacer_.setRate(paceRate(hz));
}

std::optional<PixelSize> displaySize(int display, bool usableOnly) {
    SDL_Rect bounds;
    const int status =
        usableOnly ? SDL_GetDisplayUsableBounds(display, &bounds) : SDL_GetDisplayBounds(display, &bounds);
    if (status != 0 || bounds.w <= 0 || bounds.h <= 0) return std::nullopt;
    return PixelSize{bounds.w, bounds.h};
}

// Sized for the editing mode's picture on the display the window is centred on.
PixelSize firstWindowSize(const WindowOptions& options, int firstMode) {
    const ModeFacts* facts = modeFacts(firstMode);
    const int width = facts && facts->graphics() ? facts->width : 640;
    return firstWindowSize(width, options.scale, displaySize(0, false), displaySize(0, true));
}

}  // namespace

std::unique_ptr<Frontend> openWindowFrontend(const WindowOptions& options, int firstMode,
                                             std::function<void()> displayLost) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Rectangle updates of the window surface go straight to the display; a
    // texture behind it would bring in OpenGL, which is software under a
    // virtual display and costs far more than it saves.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A touch comes as the left button (TouchPress tells a long one, which
    // erases); the mouse makes no touches. A drag
    // keeps coming past the window's edge while a button is held.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // SIGTERM, SIGHUP, SIGINT and SIGQUIT are the program's own: it keeps
    // the unsaved work and ends without a question, where SDL would turn
    // SIGINT and SIGTERM into a window close that asks "QUIT to DOS ?".
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!envSet("SDL_VIDEODRIVER")) {
        // Left to itself SDL falls back to an invisible off-screen window
        // when there is no display, and to taking over the console.
        std::string drivers;
        if (envSet("DISPLAY")) drivers = "x11";
        if (envSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) throw unavailable("no display: DISPLAY and WAYLAND_DISPLAY are not set");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    }
    keepRefusedRequestsFromEndingTheProcess();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw unavailable(SDL_GetError());

    const PixelSize size = firstWindowSize(options, firstMode);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(),
                                          SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED,
                                          size.width,
                                          size.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw unavailable(why);
    }
    try {
        return std::make_unique<WindowFrontend>(window, options.fullscreen, firstMode != 0, std::move(displayLost));
    } catch (...) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

}  // namespace tessaro
