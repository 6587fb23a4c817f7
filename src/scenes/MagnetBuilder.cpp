// MagnetBuilder.cpp -- the magnet's parts. Its look is two cell clusters (a red horseshoe and its silver
// poles) on children, so that the renderer draws no ray arrows for the magnet itself.
#include "scenes/MagnetBuilder.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "boosters/BoosterMagnet.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Rigidbody.h"

namespace {

void AddLook(GameObject* magnet, const char* name, std::vector<glm::vec3> cells, glm::vec4 colour) {
    GameObject* part = GameObject::Create(name, &magnet->transform());
    PieceLook* look = part->AddComponent<PieceLook>();
    look->cells = std::move(cells);
    look->colour = colour;
}

}  // namespace

GameObject* MagnetBuilder::Build() {
    GameObject* magnet = GameObject::Create("magnetHookle");
    // Its up axis is the way out: the horseshoe's bend leads, the poles face the cluster behind it.
    AddLook(magnet, "horseshoe", {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-1, -1, 0}, {1, -1, 0}},
            {0.88f, 0.28f, 0.28f, 1.0f});
    AddLook(magnet, "poles", {{-1, -2, 0}, {1, -2, 0}}, {0.82f, 0.84f, 0.88f, 1.0f});
    GameObject* sparks = GameObject::Create("sparks", &magnet->transform());
    PieceLook* glow = sparks->AddComponent<PieceLook>();
    // Small cubes just past the poles (cells in the sparks' own, scaled space).
    glow->cells = {{-2.5f, -6.5f, 0}, {2.5f, -6.5f, 0}};
    glow->colour = {1.0f, 0.85f, 0.25f, 1.0f};
    sparks->transform().SetLocalScale(glm::vec3(0.4f));
    sparks->SetActive(false);

    BoxCollider* box = magnet->AddComponent<BoxCollider>();
    box->SetCenter({0, -1, 0});
    box->SetSize({3, 3, 1});
    Rigidbody* body = magnet->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    BoosterMagnet* behaviour = magnet->AddComponent<BoosterMagnet>();
    behaviour->radius = kRadius;
    behaviour->particles = {sparks};
    return magnet;
}
