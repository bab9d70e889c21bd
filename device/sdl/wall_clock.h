#pragma once

#include <chrono>

namespace tessaro {

// Seconds since local midnight, with fractions, as the wall clock reads at
// the given moment (so a day with a clock change still counts from 0:00).
double secondsSinceLocalMidnight(std::chrono::system_clock::time_point when);

}  // namespace tessaro
