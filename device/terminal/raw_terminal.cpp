#include "device/terminal/raw_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tessaro {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
static_assert(std::size(kSignals) == 4);

// A signal handler can reach only static storage, so the settings to put
// back live here while a RawTerminal exists.
volatile sig_atomic_t gActive = 0;
int gFd = -1;
termios gSaved{};

extern "C" void restoreAndReraise(int sig) {
    if (gActive) tcsetattr(gFd, TCSANOW, &gSaved);
    // SA_RESETHAND has put the default action back: the signal, raised again,
    // ends the process once this handler returns.
    raise(sig);
}

}  // namespace

RawTerminal::RawTerminal(int fd) : fd_(fd) {
    if (gActive) throw std::logic_error("the terminal is raw already");
    termios saved{};
    if (tcgetattr(fd, &saved) != 0)
        throw std::runtime_error(std::string("cannot read the terminal's settings: ") + std::strerror(errno));
    gFd = fd;
    gSaved = saved;
    gActive = 1;

    struct sigaction action {};
    action.sa_handler = restoreAndReraise;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        // A signal the process was started to ignore stays ignored.
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }

    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(fd, TCSAFLUSH, &raw) != 0) {
        const int error = errno;
        restore(TCSANOW);
        throw std::runtime_error(std::string("cannot set the terminal's keyboard: ") + std::strerror(error));
    }
}

RawTerminal::~RawTerminal() {
    restore(TCSADRAIN);
}

void RawTerminal::restore(int when) {
    tcsetattr(fd_, when, &gSaved);
    gActive = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace tessaro
