// GameObject.h -- a named scene object: active flag, layer, transform and the components it owns.
// Objects are created into the scene being built or played and owned by the engine; Destroy is deferred
// to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    // Creates an object in the scene being built or played, under `parent` if given (keeping local
    // placement at identity, as a freshly made child).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with this name, or with this "parent/child" path suffix; null when absent.
    static GameObject* Find(std::string_view nameOrPath);
    // As Find, but inactive objects count too.
    static GameObject* FindIncludingInactive(std::string_view nameOrPath);
    // True when the object is named by the last segment of `nameOrPath` and its parents by the ones before.
    bool HasPath(std::string_view nameOrPath) const;

    std::string name;
    int layer = 0;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // The scene that owns the object; kPersistentScene once marked with DontDestroyOnLoad.
    int sceneId() const { return sceneId_; }
    static constexpr int kPersistentScene = -1;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // A class that keeps Component's empty Update names it as Component's member.
        Component* base = raw;
        base->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        base->hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive();
    void SetSceneRecursive(int sceneId);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    int sceneId_ = 0;
    size_t slot_ = 0;  // where the engine's object list holds it
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}
