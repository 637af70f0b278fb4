/*
 * Two generators are seeded together and then run apart: a 64-bit counter whose value is mixed,
 * and a 48-bit linear congruential state. next48 and nextDouble48 step the same 48-bit state, so
 * calls to either move one common sequence, which next32 leaves alone.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
constexpr uint64_t kMultiplier48 = 0x5DEECE66Dull;
constexpr uint64_t kIncrement48 = 0xB;
}  // namespace

Random& Random::shared() {
    static Random instance = [] {
        Random r;
        r.seed(1);
        return r;
    }();
    return instance;
}

void Random::seed(uint64_t seed) {
    state32_ = seed;
    // srand48 convention: the seed's low 32 bits in the high part, 0x330E below.
    state48_ = ((seed & 0xFFFFFFFFull) << 16 | 0x330E) & kMask48;
}

uint32_t Random::next32() {
    // splitmix64: full-period, well mixed, cheap.
    uint64_t z = (state32_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int32_t Random::next48() {
    state48_ = (state48_ * kMultiplier48 + kIncrement48) & kMask48;
    // The state is below 2^48, so dropping 17 bits leaves 31 and the result cannot be negative.
    return static_cast<int32_t>(state48_ >> 17);
}

double Random::nextDouble48() {
    state48_ = (state48_ * kMultiplier48 + kIncrement48) & kMask48;
    return static_cast<double>(state48_) / static_cast<double>(uint64_t{1} << 48);
}

}  // namespace engine
