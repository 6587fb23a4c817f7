// SceneRefs.h -- a component's references to objects of its scene, declared once and wired by name.
// A component lists them in VisitReferences, field by field, the way JSON records list their fields:
//
//   void SomePanel::VisitReferences(SceneRefVisitor& v) {
//       v.Ref("heartPanel", heartPanel);                                  // the object "heartPanel"
//       v.Ref("panelObj", panelObj, {.path = "settingsPanel"});           // an object named otherwise
//       v.Ref("vibrationBtn", vibrationBtn, {.path = "levelSettings/vibrationBtn"});  // a shared name
//       v.Ref("inShopMoneyTxt", inShopMoneyTxt, {.optional = true});      // a scene may lack it
//       v.List("boosters", boosters, SceneRefs::Numbered("booster{}", 3));
//   }
//
// A field may be a GameObject*, a Transform* or a pointer to any component type; it receives the object, its
// transform or its first component of that type. A path is an object name or a "parent/child" suffix, looked
// up among the objects of the component's scene (or, with `underOwner`, under the component's own object,
// for parts built from one template many times over); it must name exactly one of them.
//
// Builders create the objects and then call SceneRefs::Wire(component): each declared reference is resolved,
// and one that is missing (unless optional), ambiguous or of the wrong kind leaves its field as it was and
// logs one line naming the scene, the component's object, the field and the path. SceneRefs::Check resolves
// again and reports every reference that is empty or points anywhere else, for the test of every scene.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

// How one declared reference is found.
struct RefOptions {
    std::string_view path = {};  // the object's name or path; empty: the field's name
    bool optional = false;       // the scene may lack it: a missing object is no fault
    bool underOwner = false;     // looked up under the component's own object instead of its whole scene
};

class SceneRefVisitor {
public:
    virtual ~SceneRefVisitor() = default;

    // One reference: `field` is the field's name, also the object's name unless `options.path` says
    // otherwise.
    template <class T>
    void Ref(std::string_view field, T*& target, RefOptions options = {}) {
        Visit(Declared{std::string(field), options.path.empty() ? field : options.path, options},
              SlotOf(target));
    }
    // A list of references, one object per path; wiring gives the list exactly that many entries.
    template <class T>
    void List(std::string_view field, std::vector<T*>& targets, const std::vector<std::string>& paths,
              RefOptions options = {}) {
        if (!ListLength(field, targets.size(), paths.size())) targets.assign(paths.size(), nullptr);
        for (size_t i = 0; i < paths.size() && i < targets.size(); ++i)
            Visit(Declared{std::string(field) + "[" + std::to_string(i) + "]", paths[i], options},
                  SlotOf(targets[i]));
    }

    // A reference as declared.
    struct Declared {
        std::string field;
        std::string_view path;
        RefOptions options;
    };
    // A field seen without its type: what it holds, and what it would hold for a given object.
    struct Slot {
        void* field;
        void (*assign)(void* field, GameObject& object);
        const void* (*held)(const void* field);
        const void* (*wouldHold)(GameObject& object);  // null when the object lacks the field's type
        GameObject* (*objectOf)(const void* held);
    };

protected:
    virtual void Visit(const Declared& declared, const Slot& slot) = 0;
    // Told a list's current and declared lengths; returns true to keep the list as it is (checking), false
    // to have it resized to the declared length (wiring).
    virtual bool ListLength(std::string_view field, size_t have, size_t declared) = 0;

private:
    template <class T>
    static T* Pick(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.transform();
        } else {
            static_assert(std::is_base_of_v<Component, T>, "a scene reference is an object or a component");
            return object.GetComponent<T>();
        }
    }
    template <class T>
    static GameObject* ObjectOf(const T* value) {
        if constexpr (std::is_same_v<T, GameObject>)
            return const_cast<GameObject*>(value);
        else
            return value->gameObject();
    }
    template <class T>
    static Slot SlotOf(T*& target) {
        return Slot{
            &target,
            [](void* field, GameObject& object) { *static_cast<T**>(field) = Pick<T>(object); },
            [](const void* field) -> const void* { return *static_cast<T* const*>(field); },
            [](GameObject& object) -> const void* { return Pick<T>(object); },
            [](const void* held) { return ObjectOf(static_cast<const T*>(held)); },
        };
    }
};

class SceneRefs {
public:
    // Wires every reference `component` declares; returns how many could not be wired (each logged once).
    static int Wire(Component& component);
    // Wires only the named fields: for references to objects that a later builder adds to the scene.
    static int Wire(Component& component, std::initializer_list<std::string_view> fields);

    // What a check found: how many declared references it looked at, and one line per fault.
    struct Report {
        size_t checked = 0;
        std::vector<std::string> faults;
    };
    // Checks the references `component` declares against its scene as it stands now.
    static Report Check(Component& component);
    // Checks every live component of the running engine (the active scene and the persistent objects).
    static Report CheckAll();

    // `pattern` with "{}" replaced by 0, 1, ... `count` - 1: the paths of a numbered list of objects.
    static std::vector<std::string> Numbered(std::string_view pattern, size_t count);
};
