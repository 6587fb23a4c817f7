// MapSceneBuilder.h -- the level map scene: a column of level slots around the current level with their
// badges and number labels, the play button, the coin balance, the hearts and the settings button, every
// object named as the LevelMap field that references it declares.
#pragma once

#include "progression/LevelData.h"
#include "progression/LevelMap.h"

class MapSceneBuilder {
public:
    // Slots on the map: three played levels, the current one, three to come.
    static constexpr int kSlots = LevelMap::kSlots;

    explicit MapSceneBuilder(const LevelData& levelData) : levelData_(levelData) {}
    void Build() const;

private:
    const LevelData& levelData_;
};
