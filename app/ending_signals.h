#pragma once

#include <csignal>

#include <array>

namespace tessaro {

// While one exists, SIGTERM, SIGHUP, SIGINT (Ctrl+C in the terminal) and
// SIGQUIT ask the editor to end at its next key poll, which keeps the unsaved
// work first; the status is then 128 + the signal. Before and after the
// editing run nothing is at stake, and they end the program at once, as they
// end any other (a script read from a terminal, a long --export). A signal
// the program was started to ignore stays ignored.
class EndingSignals {
public:
    static constexpr std::array<int, 4> kSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace tessaro
