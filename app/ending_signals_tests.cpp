/*
 * Raises real signals in the test process while an EndingSignals lives, and reads the number that
 * the handler left through terminationSignal. Signal actions belong to the whole process, so those
 * found at the start are kept in outside and set back on the last line.
 */
#include "app/ending_signals.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstddef>

#include "device/termination.h"

namespace tessaro {
namespace {

struct sigaction actionOf(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now;
}

TEST(EndingSignals, AskTheEditorToEndWhileTheyLastAndLeaveTheSignalsAsTheyWereAfter) {
    // Started in the background, the tests may find some of them ignored.
    std::array<struct sigaction, EndingSignals::kSignals.size()> outside{};
    for (std::size_t i = 0; i < outside.size(); ++i) {
        outside[i] = actionOf(EndingSignals::kSignals[i]);
        // An ignored signal would not get the handler, so each starts from the default action.
        std::signal(EndingSignals::kSignals[i], SIG_DFL);
    }
    std::signal(SIGQUIT, SIG_IGN);
    {
        EndingSignals signals;
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            // Clears the number of the round before, so that only this signal can satisfy the
            // check. raise returns after the handler has run.
            requestTermination(0);
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(terminationSignal(), signal) << "signal " << signal << " did not ask the editor to end";
        }
        requestTermination(0);
        // One the program was started to ignore stays ignored.
        EXPECT_EQ(actionOf(SIGQUIT).sa_handler, SIG_IGN);
    }
    std::signal(SIGQUIT, SIG_DFL);
    {
        EndingSignals signals;
        ASSERT_EQ(std::raise(SIGQUIT), 0);
        EXPECT_EQ(terminationSignal(), SIGQUIT);
        requestTermination(0);
    }
    for (const int signal : EndingSignals::kSignals)
        EXPECT_EQ(actionOf(signal).sa_handler, SIG_DFL) << "signal " << signal << " was not given back";
    for (std::size_t i = 0; i < outside.size(); ++i) sigaction(EndingSignals::kSignals[i], &outside[i], nullptr);
}

}  // namespace
}  // namespace tessaro
