// The game program.
#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    const auto registerGame = [](SceneManager& scenes) { GameScenes::Register(scenes, HOOKLE_ASSETS_DIR); };
    const GameApp::FrontEnd window{.window = DesktopHost::RunWindow, .screenshot = DesktopHost::RunScreenshot};
    // Starting at argv + 1 leaves out the program name, so Run gets only the arguments, as strings
    // of its own.
    return GameApp::Run(std::vector<std::string>(argv + 1, argv + argc), {registerGame}, window);
}
