#pragma once

#include <cstdint>

namespace engine {

// The engine's random sources. The game draws every random number from here (never from rand()),
// so a run is reproducible from its seed.
//
// next32() is the platform's 32-bit source (uniform over all 32-bit values); next48() and
// nextDouble48() follow the classic 48-bit linear congruential generator (lrand48 / drand48).
class Random {
public:
    static Random& shared();

    void seed(uint64_t seed);

    uint32_t next32();
    // Uniform in [0, 1): next32() * 2^-32.
    double uniformOpen() { return next32() * (1.0 / 4294967296.0); }
    // Uniform in [0, 1]: next32() / (2^32 - 1).
    double uniformClosed() { return next32() / 4294967295.0; }

    // 31 non-negative bits from the 48-bit generator (lrand48).
    int32_t next48();
    // Uniform in [0, 1) from the 48-bit generator (drand48).
    double nextDouble48();

private:
    uint64_t state32_ = 0;
    uint64_t state48_ = 0;
};

}  // namespace engine
