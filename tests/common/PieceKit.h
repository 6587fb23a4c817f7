// PieceKit.h -- builds a cluster of pieces the way the level builder does, for the level tests and the level
// benchmarks: a level root with one slot per piece at the piece's pivot, turned so that the slot's +Y is the
// slide direction; the piece (UProfil) as the slot's first child at identity local placement, carrying a box
// collider per cell at 0.9 of a cell on layer 6, one trigger made of the same boxes and a kinematic body;
// and one ray-origin child per leading cell, at the centre of its leading face, in the gap ahead of it.
#pragma once

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "level/LevelFile.h"
#include "level/LevelGeometry.h"
#include "level/UProfil.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/CompoundCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"

namespace piecekit {

constexpr float kColliderSize = 0.9f;

// The turn that carries +Y onto the slide direction.
inline glm::quat SlotRotation(SlideDirection direction) {
    constexpr float kQuarter = glm::half_pi<float>();
    switch (direction) {
        case SlideDirection::PlusY:
            return glm::quat(1, 0, 0, 0);
        case SlideDirection::MinusY:
            return glm::angleAxis(2 * kQuarter, glm::vec3(0, 0, 1));
        case SlideDirection::PlusX:
            return glm::angleAxis(-kQuarter, glm::vec3(0, 0, 1));
        case SlideDirection::MinusX:
            return glm::angleAxis(kQuarter, glm::vec3(0, 0, 1));
        case SlideDirection::PlusZ:
            return glm::angleAxis(kQuarter, glm::vec3(1, 0, 0));
        case SlideDirection::MinusZ:
            return glm::angleAxis(-kQuarter, glm::vec3(1, 0, 0));
    }
    return glm::quat(1, 0, 0, 0);
}

inline LevelPiece Piece(std::vector<GridCell> cells, SlideDirection direction) {
    LevelPiece piece;
    piece.cells = std::move(cells);
    piece.direction = direction;
    return piece;
}

// One slot with its piece under `root`; `index` names them "slot<index>" and "piece<index>".
inline UProfil* AddPiece(Transform& root, const LevelPiece& piece, int index) {
    const glm::vec3 pivot = LevelGeometry::Pivot(piece);
    const glm::quat turn = SlotRotation(piece.direction);
    const glm::quat back = glm::inverse(turn);

    GameObject* slot = GameObject::Create(fmt::format("slot{}", index), &root);
    slot->transform().SetLocalPosition(pivot);
    slot->transform().SetLocalRotation(turn);
    GameObject* object = GameObject::Create(fmt::format("piece{}", index), &slot->transform());
    object->layer = UProfil::kPieceLayer;

    // The ray origins come first: the piece takes its direct children as points when it wakes.
    for (size_t cell : LevelGeometry::LeadingCells(piece)) {
        const glm::vec3 face = LevelGeometry::LeadingFaceCentre(piece.cells[cell], piece.direction);
        GameObject* point = GameObject::Create(fmt::format("point{}", cell), &object->transform());
        point->transform().SetLocalPosition(back * (face - pivot));
    }
    auto* trigger = object->AddComponent<CompoundCollider>();
    for (const GridCell& cell : piece.cells) {
        const glm::vec3 centre = back * (glm::vec3(cell) - pivot);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetCenter(centre);
        box->SetSize(glm::vec3(kColliderSize));
        trigger->AddBox(centre, glm::vec3(kColliderSize));
    }
    trigger->SetTrigger(true);
    object->AddComponent<Rigidbody>()->SetKinematic(true);

    auto* profil = object->AddComponent<UProfil>();
    profil->colliders = object->GetComponents<Collider>();
    profil->nonTriggercollider = object->GetComponent<BoxCollider>();
    profil->tutorialProfil = piece.tutorial;
    return profil;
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
