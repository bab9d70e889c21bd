#pragma once

#include <termios.h>
#include <csignal>

namespace tessaro {

// The keyboard of a terminal, byte by byte without echo, for as long as the
// object lives. The terminal's own settings come back on every way out: the
// destructor (a normal end and an exception alike) and a handler of SIGINT,
// SIGTERM, SIGHUP and SIGQUIT, which restores them and then lets the signal
// end the process as it would have. Ctrl+Z arrives as a key rather than
// stopping the program with the keyboard raw. One at a time.
class RawTerminal {
public:
    // Throws std::runtime_error when fd is no terminal or its settings cannot
    // be changed.
    explicit RawTerminal(int fd);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    void restore(int when);

    int fd_;
    struct sigaction previous_[4];
};

}  // namespace tessaro
