#pragma once

namespace tessaro {

// secondsToday counts from midnight and starts again from 0 there.
inline constexpr double kSecondsPerDay = 86400.0;

}  // namespace tessaro
