/*
 * Installs a handler that only passes the signal's number to requestTermination, and puts the
 * former actions back on destruction.
 */
#include "app/ending_signals.h"

#include "device/termination.h"

namespace tessaro {

namespace {

extern "C" void askToEnd(int signal) {
    requestTermination(signal);
}

}  // namespace

EndingSignals::EndingSignals() {
    struct sigaction action {};
    action.sa_handler = askToEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // The former action is kept even for an ignored signal, since the destructor sets back all
        // of them.
        sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

EndingSignals::~EndingSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace tessaro
