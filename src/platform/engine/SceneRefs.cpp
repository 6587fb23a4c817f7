// SceneRefs.cpp -- resolving declared scene references: wiring them once a builder has made the objects, and
// checking them against the scene as it stands.
#include "platform/engine/SceneRefs.h"

#include <fmt/format.h>

#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace {

// The objects a declared path names: the first one and how many there are.
struct Match {
    GameObject* object = nullptr;
    size_t count = 0;
    void Add(GameObject* found) {
        if (count++ == 0) object = found;
    }
};

void MatchUnder(const Transform& root, std::string_view path, Match& match) {
    for (Transform* child : root.children()) {
        GameObject* object = child->gameObject();
        if (!object->IsAlive()) continue;
        if (object->HasPath(path)) match.Add(object);
        MatchUnder(*child, path, match);
    }
}

// The objects of one component's scope by name, gathered once per wiring or check of that component: a level
// screen declares about eighty references among several hundred objects.
class Scope {
public:
    explicit Scope(const Component& owner) : owner_(owner) {}

    // The objects `path` names in the owner's scene (persistent objects form a scene of their own), or only
    // under the owner's own object.
    Match Resolve(std::string_view path, bool underOwner) {
        Match match;
        const GameObject* self = owner_.gameObject();
        if (!Engine::current || !self || path.empty()) return match;
        if (underOwner) {
            MatchUnder(self->transform(), path, match);
            return match;
        }
        // A component with one or two references scans the scene; one with more indexes it once.
        if (!indexed_ && ++scans_ <= kScansBeforeIndex) {
            for (const auto& object : Engine::current->objects())
                if (object && object->IsAlive() && object->sceneId() == self->sceneId() &&
                    object->HasPath(path))
                    match.Add(object.get());
            return match;
        }
        if (!indexed_) Index(*self);
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        const auto [from, to] = byName_.equal_range(last);
        for (auto it = from; it != to; ++it)
            if (it->second->HasPath(path)) match.Add(it->second);
        return match;
    }

private:
    void Index(const GameObject& self) {
        indexed_ = true;
        for (const auto& object : Engine::current->objects())
            if (object && object->IsAlive() && object->sceneId() == self.sceneId())
                byName_.emplace(object->name, object.get());
    }

    static constexpr int kScansBeforeIndex = 2;
    const Component& owner_;
    int scans_ = 0;
    bool indexed_ = false;
    // Keyed by the objects' own names, which outlive the scope (nothing is renamed while it is in use).
    std::unordered_multimap<std::string_view, GameObject*> byName_;
};

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// "Level5: UIManager.winPanel": where a fault is, for its log line.
std::string Where(const Component& owner, std::string_view field) {
    const GameObject* object = owner.gameObject();
    return fmt::format("{}: {}.{}", SceneManager::GetActiveScene().name, object ? object->name : "?", field);
}

class Wirer : public SceneRefVisitor {
public:
    Wirer(Component& owner, std::initializer_list<std::string_view> only)
        : owner_(owner), scope_(owner), only_(only) {}
    int faults = 0;

protected:
    void Visit(const Declared& declared, const Slot& slot) override {
        if (!Wanted(declared.field)) return;
        const Match match = scope_.Resolve(declared.path, declared.options.underOwner);
        if (match.count == 0) {
            if (!declared.options.optional) Fault(declared, fmt::format("has no object '{}'", declared.path));
        } else if (match.count > 1) {
            Fault(declared, fmt::format("finds {} objects '{}'; declare a path that tells them apart",
                                        match.count, declared.path));
        } else if (!slot.wouldHold(*match.object)) {
            Fault(declared, fmt::format("needs a component that '{}' lacks", declared.path));
        } else {
            slot.assign(slot.field, *match.object);
        }
    }
    // A list being wired takes its declared length; one left out keeps its entries.
    bool ListLength(std::string_view field, size_t, size_t) override { return !Wanted(field); }

private:
    // True for every field without a list of fields; a list entry "rows[2]" goes by its list's name.
    bool Wanted(std::string_view field) const {
        if (only_.size() == 0) return true;
        const std::string_view name = field.substr(0, field.find('['));
        for (std::string_view f : only_)
            if (f == name) return true;
        return false;
    }
    void Fault(const Declared& declared, const std::string& fault) {
        ++faults;
        Log::Error(fmt::format("Scene reference {} {}", Where(owner_, declared.field), fault));
    }
    Component& owner_;
    Scope scope_;
    std::initializer_list<std::string_view> only_;
};

class Checker : public SceneRefVisitor {
public:
    Checker(Component& owner, SceneRefs::Report& report) : owner_(owner), scope_(owner), report_(report) {}

protected:
    void Visit(const Declared& declared, const Slot& slot) override {
        ++report_.checked;
        const void* held = slot.held(slot.field);
        const Match match = scope_.Resolve(declared.path, declared.options.underOwner);
        const std::string holding = held ? PathOf(*slot.objectOf(held)) : std::string();
        if (match.count > 1) {
            Fault(declared, fmt::format("finds {} objects '{}'", match.count, declared.path));
        } else if (match.count == 0) {
            if (held)
                Fault(declared,
                      fmt::format("points at '{}', and no object '{}' exists", holding, declared.path));
            else if (!declared.options.optional)
                Fault(declared, fmt::format("is empty: no object '{}'", declared.path));
        } else if (!held) {
            Fault(declared, fmt::format("is empty though '{}' exists", declared.path));
        } else if (held != slot.wouldHold(*match.object)) {
            Fault(declared, fmt::format("points at '{}' instead of '{}'", holding, PathOf(*match.object)));
        }
    }
    bool ListLength(std::string_view field, size_t have, size_t declared) override {
        if (have != declared)
            report_.faults.push_back(
                fmt::format("{} holds {} entries and declares {}", Where(owner_, field), have, declared));
        return true;
    }

private:
    void Fault(const Declared& declared, const std::string& fault) {
        report_.faults.push_back(fmt::format("{} {}", Where(owner_, declared.field), fault));
    }
    Component& owner_;
    Scope scope_;
    SceneRefs::Report& report_;
};

}  // namespace

int SceneRefs::Wire(Component& component) {
    return Wire(component, {});
}

int SceneRefs::Wire(Component& component, std::initializer_list<std::string_view> fields) {
    Wirer wirer(component, fields);
    component.VisitReferences(wirer);
    return wirer.faults;
}

SceneRefs::Report SceneRefs::Check(Component& component) {
    Report report;
    Checker checker(component, report);
    component.VisitReferences(checker);
    return report;
}

SceneRefs::Report SceneRefs::CheckAll() {
    Report all;
    if (!Engine::current) return all;
    for (const auto& object : Engine::current->objects()) {
        if (!object || !object->IsAlive()) continue;
        for (const auto& component : object->components()) {
            if (!component->IsAlive()) continue;
            Report one = Check(*component);
            all.checked += one.checked;
            all.faults.insert(all.faults.end(), one.faults.begin(), one.faults.end());
        }
    }
    return all;
}

std::vector<std::string> SceneRefs::Numbered(std::string_view pattern, size_t count) {
    std::vector<std::string> paths;
    const size_t hole = pattern.find("{}");
    for (size_t i = 0; i < count; ++i)
        paths.push_back(hole == std::string_view::npos
                            ? std::string(pattern)
                            : std::string(pattern.substr(0, hole)) + std::to_string(i) +
                                  std::string(pattern.substr(hole + 2)));
    return paths;
}
