// GameScenes.h -- registers the game's scenes with the engine: the boot scene (build index 0), the level map
// (build index 2, "LevelMap") and one regular level scene per level file under the assets folder (build
// index 2 + the number in the file's name), with the level time record, the level modes and the sprite
// catalogue that the builders need.
#pragma once

#include <string>
#include <vector>

class SceneManager;

class GameScenes {
public:
    static constexpr int kBootIndex = 0;
    static constexpr const char* kBootName = "Boot";
    static constexpr int kMapIndex = 2;
    static constexpr const char* kMapName = "LevelMap";
    static constexpr int kFirstLevelIndex = 3;

    // Registers every scene found under `assetsDir`; returns the highest level number. Level N's file is
    // levels/level_NNN.json (its number, whatever the zeros) and its scene build index 2 + N; a missing
    // file leaves a gap, said in one line, and no other level moves. Level files are
    // read when their scene first loads: one the loader rejects is reported then (one line from the loader,
    // one from here) and its scene goes back to the map.
    static int Register(SceneManager& scenes, const std::string& assetsDir);
    // The level modes of `path` ({"modes": [0, 1, ...]}: entry k for level k + 1; 0 normal, 1 hard, 2 very
    // hard; an entry that is not an integer reads 0). A missing or malformed file gives none, said in one
    // line: every level normal.
    static std::vector<int> LoadLevelModes(const std::string& path);
    // The name of the level scene at `buildIndex` ("Level1" for build index 3).
    static std::string LevelSceneName(int buildIndex);
};
