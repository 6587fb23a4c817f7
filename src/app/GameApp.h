// GameApp.h -- the game program: parses its options, starts a GameSession (engine and store, scenes, pointer
// routing, services) and runs the chosen mode (a scenario script or a headless run of the boot scene, or,
// through the front-end the program links, play in a window or a screenshot of a drawn run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"

class Engine;
class SceneManager;
class ScenarioRunner;
struct CommandLine;

class GameApp {
public:
    using SceneRegistrar = GameSession::SceneRegistrar;

    // The window modes, supplied by a program that links a front-end (the game's own; test programs have
    // none). Each gets an engine with its scenes registered: `window` with the start scene loaded,
    // `screenshot` with either a runner ready to run the script or the start scene loaded.
    struct FrontEnd {
        std::function<int(Engine&, const CommandLine&)> window;
        std::function<int(Engine&, const CommandLine&, ScenarioRunner*)> screenshot;
    };

    // Runs the program with `args` (without the program name); the process exit code.
    static int Run(const std::vector<std::string>& args, const std::vector<SceneRegistrar>& registrars,
                   const FrontEnd& frontEnd = {});
};
