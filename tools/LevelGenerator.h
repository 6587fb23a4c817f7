// LevelGenerator.h -- builds clusters of interlocking bent bars by reverse assembly: pieces are laid from
// the centre of a box outward, and each new piece takes a slide direction whose way out is clear of every
// piece laid before it. Taking the pieces out in the reverse order therefore always works, so every
// generated level is solvable; the pieces laid later hold the earlier ones in, which makes the chains.
// A seed gives the same level on every machine (LevelRandom).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/LevelFile.h"

struct GeneratorSettings {
    std::uint64_t seed = 1;
    int pieces = 12;
    // Chance that a piece takes the free direction whose way out crosses the most room still to be
    // filled (so that later pieces will hold it in) instead of a random free one: higher gives deeper
    // chains.
    double depthBias = 0.5;
    // Share of the packing box the pieces fill: a fuller box stands more pieces in each other's way.
    double fillShare = 0.72;
    int minCells = 2;
    int maxCells = 6;
    std::string name;  // written into the level as its display name
};

class LevelGenerator {
public:
    // Exactly `settings.pieces` pieces, solvable, touching pieces in different palette colours; nullopt
    // when the box ran out of room or the colours could not be kept apart (try another seed).
    static std::optional<LevelFile> Generate(const GeneratorSettings& settings);
};
