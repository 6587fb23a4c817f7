// PieceLook.h -- how a piece is drawn: its cells (unit cubes in the piece's local space) and its colour.
// The engine's drawable for cube clusters: the scenes give each piece one and the cluster renderer draws it;
// the game logic never reads it.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"

class PieceLook : public Component {
public:
    std::vector<glm::vec3> cells;  // cell centres, piece-local
    glm::vec4 colour{1.0f};
};
