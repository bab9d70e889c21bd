#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "device/sdl/display_loss.h"
#include "device/sdl/window_frontend.h"

namespace tessaro {
namespace {

// A virtual display of its own for the test, on the display number it picks.
// Another server starting or killed at the same moment (the window tests run
// beside this one) can take the number it chose: it is started again then.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int attempt = 0; attempt < 3 && name_.empty(); ++attempt) start();
    }
    ~VirtualDisplay() { stop(); }
    const std::string& name() const { return name_; }

private:
    void start() {
        stop();
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb",
                   "Xvfb",
                   "-displayfd",
                   fd.c_str(),
                   "-screen",
                   "0",
                   "640x480x24",
                   "-nolisten",
                   "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes as one line once the server takes connections; an
        // end of the pipe without it is a server that gave up.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
};

using OpenDisplay = void* (*)(const char*);
using SendEvent = int (*)(void*, unsigned long, int, long, void*);
using Sync = int (*)(void*, int);
using CloseDisplay = int (*)(void*);

// A message the server refuses (to a window that does not exist, of no
// format it knows), on a connection of its own and waited for: the error
// handler in effect hears of it.
void sendARefusedRequest() {
    void* x11 = SDL_LoadObject("libX11.so.6");
    ASSERT_NE(x11, nullptr);
    auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
    auto send = reinterpret_cast<SendEvent>(SDL_LoadFunction(x11, "XSendEvent"));
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(x11, "XSync"));
    auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
    void* display = open(nullptr);
    ASSERT_NE(display, nullptr);
    long event[24] = {33};  // a ClientMessage, large enough for any event
    send(display, 0x7fffff, 0, 0, event);
    sync(display, 0);
    close(display);
}

// SDL puts back, as its video ends, the X error handler it found when it
// started: a request refused while or after the window closes (SDL's last
// wake-up to it) must still be said and go on, not end the process.
TEST(RefusedRequests, AfterTheWindowClosedTheyDoNotEndTheProcess) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    EXPECT_EXIT(
        {
            setenv("DISPLAY", display.name().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            openWindowFrontend(WindowOptions{}, 12).reset();
            sendARefusedRequest();
            // Not exit(): the leak check of a sanitized build would report
            // what the desktop's libraries keep to the end.
            _exit(0);
        },
        ::testing::ExitedWithCode(0),
        "the display refused a request");
}

}  // namespace
}  // namespace tessaro
