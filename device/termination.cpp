/*
 * Holds the latest requested signal in a sig_atomic_t a handler may write; later requests
 * overwrite it.
 */
#include "device/termination.h"

#include <csignal>

namespace tessaro {

namespace {

volatile std::sig_atomic_t requested = 0;

}  // namespace

void requestTermination(int signal) noexcept {
    requested = signal;
}

int terminationSignal() noexcept {
    return requested;
}

}  // namespace tessaro
