/*
 * Picks from the fixed table of compliments, taking two numbers from the shared random source even
 * when the answer is null.
 */
#include "app/Compliments.h"

#include <cstdint>
#include <iterator>

#include "engine/core/Random.h"

namespace plumora {

const Compliment* RandomCompliment() {
    const uint32_t pick = engine::Random::shared().next32();
    const uint32_t speak = engine::Random::shared().next32();
    if (speak % 2 == 1) return nullptr;
    return &kCompliments[pick % std::size(kCompliments)];
}

}  // namespace plumora
