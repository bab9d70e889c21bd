#pragma once

#include <exception>

namespace tessaro {

// A request from outside to end the program (SIGTERM, SIGHUP, SIGINT or
// SIGQUIT): a signal handler records it, and the next key poll throws
// TerminationRequested, so that the program ends through its own ways out
// and keeps what it must.
void requestTermination(int signal) noexcept;  // safe in a signal handler
// The signal asked for, 0 while none was.
int terminationSignal() noexcept;

class TerminationRequested : public std::exception {
public:
    explicit TerminationRequested(int signal) : signal_(signal) {}
    const char* what() const noexcept override { return "the program was asked to end"; }
    int signal() const { return signal_; }

private:
    int signal_;
};

}  // namespace tessaro
