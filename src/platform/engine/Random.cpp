/*
 * Both ranges draw from one shared generator, so repeating a run takes the same seed and the same
 * order of calls.
 */
#include "platform/engine/Random.h"

#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 g(20261222u);
    return g;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator());
}

void Random::Seed(uint32_t seed) {
    generator().seed(seed);
}
