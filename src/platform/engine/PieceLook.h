// PieceLook.h -- how a piece is drawn: its cells (unit cubes in the piece's local space), its colour and how
// far a flash lightens it. The engine's drawable for cube clusters: the scenes give each piece one and the
// cluster renderer draws it; the game logic never reads it (a flash only writes `flash`, through BlockFlash).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"

class PieceLook : public Component {
public:
    std::vector<glm::vec3> cells;  // cell centres, piece-local
    glm::vec4 colour{1.0f};
    float flash = 0.0f;  // 0..1: the share of the way to white the colour is drawn at
};
