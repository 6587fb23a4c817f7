// LevelGeometry.h -- the geometry that the level builder, the path-test replay and the grid solver share:
// slide directions, the leading cells that carry the ray origins, the piece pivot and the cluster centre.
// Level space: grid cell (x, y, z) is the unit cube centred on (x, y, z); one grid unit is one world unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "level/LevelFile.h"

class LevelGeometry {
public:
    // Hashing grid cells, for sets of a piece's cells: a long piece's checks stay linear in its cells.
    struct CellHash {
        size_t operator()(GridCell c) const {
            size_t h = static_cast<size_t>(static_cast<uint32_t>(c.x));
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.y);
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.z);
            return h ^ (h >> 29);
        }
    };
    // Pieces up to this many cells are searched in place; longer ones through a hash set.
    static constexpr size_t kLinearSearchCells = 16;

    // The file form of a direction: "+x" "-x" "+y" "-y" "+z" "-z".
    static std::string_view DirectionName(SlideDirection direction);
    // The direction that `name` spells, or nullopt when it is none of the six.
    static std::optional<SlideDirection> DirectionFromName(std::string_view name);

    // The grid step one cell along `direction`.
    static GridCell Step(SlideDirection direction);
    // The same as a unit vector in level space.
    static glm::vec3 Unit(SlideDirection direction);

    // Indices (in cell order) of the cells with no cell of the same piece right ahead of them along the
    // slide direction. Each carries one ray origin: a run of the piece's own cells along its direction is
    // tested from its front cell, and a cell behind a gap in its own piece still tests that gap.
    static std::vector<size_t> LeadingCells(const LevelPiece& piece);

    // The piece's pivot: the centre of its first cell. The path test measures bounce distances between
    // pivots, so the builder places each piece object here. A piece with no cells pivots on the origin.
    static glm::vec3 Pivot(const LevelPiece& piece);
    // Centre of the leading face of `cell` for `direction`: half a cell ahead of its centre, in the gap
    // between a 0.9-sized collider and the next cell's, so a ray starting there is inside no collider.
    static glm::vec3 LeadingFaceCentre(GridCell cell, SlideDirection direction);

    // Smallest and largest cell coordinates over all pieces ({0,0,0} twice for a level with no cells).
    static GridCell MinCell(const LevelFile& level);
    static GridCell MaxCell(const LevelFile& level);
    // The centre of the cluster's bounding box: the point the cluster turns about and the camera aims at.
    static glm::vec3 ClusterCentre(const LevelFile& level);

    // True when the two cells share a face.
    static bool FaceAdjacent(GridCell a, GridCell b);
};
