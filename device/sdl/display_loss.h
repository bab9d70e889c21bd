#pragma once

#include <csignal>

#include <functional>

namespace tessaro {

// Xlib ends the process when its connection to the X server breaks (the
// server ended, or the window system killed the client): exit(1) from inside
// whichever call found it, with nothing kept. While a DisplayLossWatch
// exists, lost is called there instead, and the process then ends with
// status 1 (nothing returns into the broken connection). lost must not use
// the window or SDL. Where the window is not on X11 the watch does nothing.
// SIGPIPE is ignored while it watches: a write to a server that has gone
// must come back to Xlib as an error, not end the process on the spot.
// One at a time: the handler Xlib calls is the process's.
class DisplayLossWatch {
public:
    explicit DisplayLossWatch(std::function<void()> lost);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

private:
    void* library_ = nullptr;
    void* setHandler_ = nullptr;
    void* previous_ = nullptr;
    struct sigaction pipeBefore_ {};
};

// To the end of the process, a request the X server refuses (an X error,
// such as SDL's wake-up message to a window the server has already let go)
// is said once on standard error and does not end the process, as Xlib's
// own handler would. Called before SDL's video starts: SDL hands the errors
// on to the handler it found there, and puts that handler back as its video
// ends, while its connections are closed and their last errors come in.
void keepRefusedRequestsFromEndingTheProcess();

}  // namespace tessaro
