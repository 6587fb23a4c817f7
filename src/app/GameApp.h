// GameApp.h -- the game program: parses its options, starts the engine with its store, registers the
// scenes and runs the chosen mode (a scenario script or a headless run of the boot scene).
#pragma once

#include <functional>
#include <string>
#include <vector>

class SceneManager;

class GameApp {
public:
    // Registers scenes into the engine's registry; the game's own and, in test programs, test scenes.
    using SceneRegistrar = std::function<void(SceneManager&)>;

    // Runs the program with `args` (without the program name); the process exit code.
    static int Run(const std::vector<std::string>& args, const std::vector<SceneRegistrar>& registrars);
};
