/*
 * Makes RND's numbers and RANDOMIZE's reseeding from one shared state, seed_, with each new seed
 * below 2^24. rnd divides it by kPeriod, so a result can be 0 but does not reach 1. randomize
 * keeps the seed's low byte, so what follows also depends on the numbers drawn before.
 */
#include "basic/basic_error.h"
#include "basic/interpreter.h"
#include "basic/number_rules.h"

namespace tessaro {

namespace {

// PC-BASIC's linear congruential generator and its reseeding.
constexpr uint32_t kPeriod = 1u << 24;
constexpr uint64_t kMultiplier = 214013;
constexpr uint64_t kIncrement = 2531011;
constexpr int64_t kReseedStep = 4455680;

uint32_t cycle(uint32_t seed) {
    return static_cast<uint32_t>((seed * kMultiplier + kIncrement) % kPeriod);
}

}  // namespace

double Interpreter::rnd(const Expr& x) {
    if (x.count == 0) {
        seed_ = cycle(seed_);
    } else {
        const double f = singleNumber(p_.args[x.first]);
        if (f != 0) {
            if (f < 0) {
                int size = 0;
                const auto b = storedBytes(Value::single(f), size);
                // RND(-3) sets the seed to 0xC00000; cycle makes that 15113923, which divided by
                // kPeriod is .90086.
                seed_ = static_cast<uint32_t>(b[0] | (b[1] << 8) | ((b[2] | 0x80) << 16)) % kPeriod;
            }
            seed_ = cycle(seed_);
        }
    }
    return static_cast<double>(seed_) / kPeriod;
}

void Interpreter::randomize(const Stmt& s) {
    // Without a seed BASIC asks for one; here the clock gives it.
    const Value v = s.a >= 0 ? eval(s.a) : Value::integer(static_cast<int>(screen_.secondsToday()) % 32768);
    if (v.isString()) throw BasicError{kIllegalFunction};
    int size = 0;
    const auto b = storedBytes(v, size);
    uint8_t low = b[static_cast<std::size_t>(size - 2)], high = b[static_cast<std::size_t>(size - 1)];
    // An integer has only two bytes and is used as it is; longer values fold in two more.
    if (size >= 4) {
        low ^= b[static_cast<std::size_t>(size - 4)];
        high ^= b[static_cast<std::size_t>(size - 3)];
    }
    const int n = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    seed_ &= 0xff;
    seed_ = cycle(seed_);
    const int64_t next = (static_cast<int64_t>(seed_) + n * kReseedStep) % kPeriod;
    // A negative n can leave a negative remainder, which kPeriod brings back into range.
    seed_ = static_cast<uint32_t>(next < 0 ? next + kPeriod : next);
}

}  // namespace tessaro
