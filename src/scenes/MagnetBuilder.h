// MagnetBuilder.h -- the magnet booster's template as a maker (the engine copies no objects): one magnet
// object with its behaviour, a dynamic body without gravity, a box collider, its sparks and its look.
#pragma once

class GameObject;

class MagnetBuilder {
public:
    // Grab radius of the level's magnet, in cells: the pieces touching the two rings of cells around the
    // replaced piece's first cell.
    static constexpr float kRadius = 2.5f;

    // Makes one magnet at the scene's root; the level manager places it.
    static GameObject* Build();
};
