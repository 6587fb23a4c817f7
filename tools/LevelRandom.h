// LevelRandom.h -- the level tools' random source: std::mt19937, whose output the standard fixes, with the
// distributions written out here, so that a seed gives the same levels with every standard library.
#pragma once

#include <cassert>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

class LevelRandom {
public:
    // Any 64-bit seed; it is folded to the engine's 32-bit seed through one SplitMix64 step.
    explicit LevelRandom(std::uint64_t seed) : engine_(Fold(seed)) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    // Uniform in [0, n), n > 0, by rejection (no modulo bias).
    int Below(int n) {
        assert(n > 0 && "LevelRandom::Below needs a positive bound");
        const std::uint32_t bound = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
        std::uint32_t value = Next();
        while (value >= limit) value = Next();
        return static_cast<int>(value % bound);
    }

    // Uniform in [lo, hi], both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

    // Uniform in [0, 1), 32 bits of resolution.
    double Unit() { return Next() / 4294967296.0; }

    bool Chance(double p) { return Unit() < p; }

    // Index drawn with the given non-negative weights (at least one positive).
    int Weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) total += w;
        assert(total > 0 && "LevelRandom::Weighted needs a positive weight");
        int pick = Below(total);
        for (size_t i = 0; i < weights.size(); ++i) {
            if (pick < weights[i]) return static_cast<int>(i);
            pick -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

    // Fisher-Yates, written out so the order does not depend on the library's shuffle.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(static_cast<int>(i))]);
    }

private:
    static std::uint32_t Fold(std::uint64_t seed) {
        std::uint64_t z = seed + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<std::uint32_t>(z ^ (z >> 32));
    }

    std::mt19937 engine_;
};
