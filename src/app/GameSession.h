// GameSession.h -- one running game, built the same way by every program that runs it (the desktop and
// headless program in GameApp::Run, the browser page in web_main.cpp): the engine with its store, the scenes
// registered, presses on the cluster routed to pieces unless a UI element is under the pointer, the platform
// services, and the host's link opener. Its parts live on the heap for as long as the session.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;
class PlatformServices;
class PointerRouter;
class SceneManager;

class GameSession {
public:
    // Registers scenes into the engine's registry; the game's own and, in test programs, test scenes.
    using SceneRegistrar = std::function<void(SceneManager&)>;

    struct Options {
        std::string storePath = {};   // "" for DeviceStore::DefaultPath()
        std::string eventsFile = {};  // where the analytics events go; "" for none
        std::string remoteFile = {};  // the remote settings read at start; "" for none
        bool developer = false;       // the developer setting (developer keys and tools)
        // Opens the links the game asks for, installed for the session's life; none leaves the links to a
        // front-end that installs its own (the desktop window) or to nobody (headless runs).
        std::function<void(const std::string&)> openLink = {};
    };

    // Echoes the log, opens the engine and its store, registers the scenes, then the pointer routing and
    // the services (reading the shipped settings.json).
    GameSession(const Options& options, const std::vector<SceneRegistrar>& registrars);
    // Shuts the engine down while the services still live (components may reach them as they quit), then
    // takes the parts down in reverse order and removes the link opener.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    PlatformServices& services() { return *services_; }
    // The boot scene, or while a build has none the lowest-numbered scene registered; -1 when none is.
    int StartScene() const;

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PointerRouter> pointer_;
    std::unique_ptr<PlatformServices> services_;
    bool ownsLinkOpener_ = false;
};
