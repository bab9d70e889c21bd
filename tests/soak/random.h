#pragma once

#include <cstdint>
#include <vector>

namespace tessaro::soak {

// A small generator of its own (splitmix64), so that a seed gives the same
// scripts with every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1; n > 0.
    long below(long n) { return static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    // From lo to hi, both included.
    long between(long lo, long hi) { return lo + below(hi - lo + 1); }
    // True with the chance percent / 100.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<long>(from.size())))];
    }

private:
    std::uint64_t state_;
};

// The seed of one run of a soak, from the soak's seed and the run's number.
inline std::uint64_t runSeed(std::uint64_t soakSeed, long run) {
    Random r(soakSeed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(run + 1)));
    return r.next();
}

}  // namespace tessaro::soak
