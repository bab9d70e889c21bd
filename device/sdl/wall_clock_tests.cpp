#include "device/sdl/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tessaro {
namespace {

using std::chrono::system_clock;

// Sets TZ while it lives and restores the zone the process had.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

system_clock::time_point utc(int64_t unixSeconds, int milliseconds) {
    return system_clock::from_time_t(static_cast<std::time_t>(unixSeconds)) + std::chrono::milliseconds(milliseconds);
}

TEST(WallClock, CountsFromLocalMidnightWithFractions) {
    TimeZone zone("UTC0");
    // 2024-03-05 13:45:30.250 UTC
    EXPECT_NEAR(secondsSinceLocalMidnight(utc(1709646330, 250)), 13 * 3600 + 45 * 60 + 30.25, 1e-6);
    // One millisecond before midnight, and midnight itself.
    EXPECT_NEAR(secondsSinceLocalMidnight(utc(1709683199, 999)), 86399.999, 1e-6);
    EXPECT_NEAR(secondsSinceLocalMidnight(utc(1709683200, 0)), 0.0, 1e-6);
}

TEST(WallClock, FollowsTheLocalZone) {
    TimeZone zone("EST5");
    // 13:45:30 UTC is 08:45:30 five hours west.
    EXPECT_NEAR(secondsSinceLocalMidnight(utc(1709646330, 500)), 8 * 3600 + 45 * 60 + 30.5, 1e-6);
}

}  // namespace
}  // namespace tessaro
