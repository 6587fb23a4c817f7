// SceneManager.h -- the scene registry (builders by build index and name) and deferred scene loading.
// A load asked for during a frame happens at that frame's end: the old scene's objects are destroyed
// (persistent ones stay), the builder creates the new ones, and their components get Awake, OnEnable and
// Start in creation order before the next frame.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

struct ActiveScene {
    std::string name;
    int buildIndex = -1;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers a scene; buildIndex -1 registers a scene reachable by name only.
    void Register(int buildIndex, std::string name, Builder builder);
    bool Has(int buildIndex) const { return byIndex_.contains(buildIndex); }
    bool Has(const std::string& name) const { return byName_.contains(name); }
    // Number of scenes with a build index (the highest index + 1 where they are contiguous).
    int BuildCount() const { return static_cast<int>(byIndex_.size()); }
    std::optional<std::string> NameOf(int buildIndex) const;

    // Deferred loads; an unknown scene logs one error line and keeps the current one.
    void RequestLoad(int buildIndex);
    void RequestLoad(const std::string& name);
    const ActiveScene& active() const { return active_; }
    // Whether a load asked for this frame is still to happen at its end.
    bool LoadPending() const { return pending_.has_value(); }

    // Facade for components: the current engine's scene manager.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static ActiveScene GetActiveScene();
    static bool IsLoadPending();
    static int sceneCountInBuildSettings();

private:
    friend class Engine;
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    const Entry* Lookup(int buildIndex) const;
    const Entry* Lookup(const std::string& name) const;

    std::map<int, std::string> byIndex_;
    std::map<std::string, Entry> byName_;
    std::optional<std::string> pending_;
    ActiveScene active_;
};
