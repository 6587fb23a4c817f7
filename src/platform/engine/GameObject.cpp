/*
 * Looks objects up by name and carries active state and scene membership down the transform tree.
 * SetActive and a change of parent both lead to RefreshActive, which derives the effective flag
 * from the object's own flag and its parent's, tells the engine, then descends to the children.
 * Without a current engine, lookups return null and the notices are skipped.
 */
#include "platform/engine/GameObject.h"

#include <cassert>

#include "platform/engine/Engine.h"

GameObject::GameObject(std::string name) : name(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    assert(Engine::current && "objects are created inside a running engine");
    return Engine::current->CreateObject(std::move(name), parent);
}

bool GameObject::HasPath(std::string_view path) const {
    const Transform* node = &transform_;
    while (true) {
        // Matches from the last segment upwards: for "Panel/OK" the object must be named OK and
        // its parent Panel; ancestors above that are not checked.
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!node || node->gameObject()->name != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        node = node->parent();
    }
}

namespace {
GameObject* FindObject(std::string_view nameOrPath, bool includeInactive) {
    if (!Engine::current || nameOrPath.empty()) return nullptr;
    // When several objects match, the first in the engine's list wins.
    for (const auto& object : Engine::current->objects()) {
        if (!object || object->IsAlive() == false) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (object->HasPath(nameOrPath)) return object.get();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return FindObject(nameOrPath, false);
}

GameObject* GameObject::FindIncludingInactive(std::string_view nameOrPath) {
    return FindObject(nameOrPath, true);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Children depend only on this flag and their own, so an unchanged result ends the descent.
    // Activating an object under an inactive parent stops here, with activeSelf_ kept for later.
    if (now == activeInHierarchy_) return;
    // Set before the notice and the descent, since both callbacks and children read it.
    activeInHierarchy_ = now;
    if (Engine::current && !destroyQueued_) Engine::current->OnActiveChanged(this, now);
    // Children may be reparented by the callbacks; walk a copy.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject()->RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (Engine::current) Engine::current->OnComponentAttached(raw);
}

void GameObject::OnParentChanged() {
    // An object moved to the root keeps the scene it had.
    if (const Transform* parent = transform_.parent()) SetSceneRecursive(parent->gameObject()->sceneId_);
    RefreshActive();
}

void GameObject::SetSceneRecursive(int sceneId) {
    sceneId_ = sceneId;
    for (Transform* child : transform_.children()) child->gameObject()->SetSceneRecursive(sceneId);
}
