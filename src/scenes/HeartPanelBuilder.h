// HeartPanelBuilder.h -- the heart keeper of a scene: the "HeartSystem" object and its own canvas, drawn over
// the level screen, with the heart panel (count, countdown, unlimited icon, the rewarded-heart and refill
// buttons and a close control), every object named after the HeartSystem field that references it.
#pragma once

class HeartSystem;

class HeartPanelBuilder {
public:
    // Sorting order of the heart canvas: over the level screen, so the panel opens over the fail panel.
    static constexpr int kSortingOrder = 10;

    // Creates the keeper and its objects in the scene being built; returns the keeper.
    HeartSystem* Build() const;
};
