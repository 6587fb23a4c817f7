// PieceKit.h -- clusters of pieces for the level tests and benchmarks, built by the level builder's own
// piece construction (slots, colliders, trigger, body, ray origins) so that tests exercise real pieces.
#pragma once

#include <vector>

#include "level/LevelFile.h"
#include "level/UProfil.h"
#include "platform/engine/GameObject.h"
#include "scenes/LevelSceneBuilder.h"

namespace piecekit {

inline LevelPiece Piece(std::vector<GridCell> cells, SlideDirection direction) {
    LevelPiece piece;
    piece.cells = std::move(cells);
    piece.direction = direction;
    return piece;
}

// One slot with its piece under `root`, built by the level builder itself, at the piece's level coordinates.
inline UProfil* AddPiece(Transform& root, const LevelPiece& piece, int index) {
    return LevelSceneBuilder::AddPiece(root, piece, static_cast<size_t>(index), glm::vec3(0.0f));
}

// A level root named "levelRoot" at the origin with every piece of `pieces`, in order.
inline GameObject* BuildCluster(const std::vector<LevelPiece>& pieces, std::vector<UProfil*>* out = nullptr) {
    GameObject* root = GameObject::Create("levelRoot");
    for (size_t i = 0; i < pieces.size(); ++i) {
        UProfil* profil = AddPiece(root->transform(), pieces[i], static_cast<int>(i));
        if (out) out->push_back(profil);
    }
    return root;
}

}  // namespace piecekit
