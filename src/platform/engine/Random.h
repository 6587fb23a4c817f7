// Random.h -- the engine's uniform random numbers, seedable so headless runs repeat exactly.
#pragma once

#include <cstdint>

class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static void Seed(uint32_t seed);
};
