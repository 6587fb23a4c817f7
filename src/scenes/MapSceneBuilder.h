// MapSceneBuilder.h -- the level map scene: a column of level slots around the current level with their
// badges and number labels, the play button, the coin balance, the hearts and the settings button, every
// object named as the LevelMap field that references it declares.
#pragma once

#include <memory>

#include "progression/LevelData.h"
#include "progression/LevelMap.h"

struct Booster;

class MapSceneBuilder {
public:
    // Slots on the map: three played levels, the current one, three to come.
    static constexpr int kSlots = LevelMap::kSlots;

    // `boosters`: the shared booster record, whose stocks the map's purchases raise.
    explicit MapSceneBuilder(const LevelData& levelData, std::shared_ptr<Booster> boosters = nullptr)
        : levelData_(levelData), boosters_(std::move(boosters)) {}
    void Build() const;

private:
    const LevelData& levelData_;
    std::shared_ptr<Booster> boosters_;
};
