/*
 * Splits a moment into whole seconds, which the local zone turns into a time of day, and a
 * fraction added back afterwards.
 */
#include "device/sdl/wall_clock.h"

#include <ctime>

#include "device/day_clock.h"

namespace tessaro {

double secondsSinceLocalMidnight(std::chrono::system_clock::time_point when) {
    std::time_t whole = std::chrono::system_clock::to_time_t(when);
    // to_time_t may round up; the fraction must come from the second before.
    if (std::chrono::system_clock::from_time_t(whole) > when) --whole;
    const double fraction = std::chrono::duration<double>(when - std::chrono::system_clock::from_time_t(whole)).count();
    std::tm local{};
    localtime_r(&whole, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    if (seconds < 0) seconds += kSecondsPerDay;
    // A leap second, 23:59:60, would count as a full day and wraps to 0.
    if (seconds >= kSecondsPerDay) seconds -= kSecondsPerDay;
    return seconds;
}

}  // namespace tessaro
