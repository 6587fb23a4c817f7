#include "app/GameApp.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/LevelWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerRouter.h"

namespace {

int RunBoot(Engine& engine, const CommandLine& cl) {
    if (!engine.scenes().Has(0)) {
        std::cout << "hookle: no boot scene is registered in this build; nothing to run.\n";
        return 0;
    }
    std::cout << "hookle: headless run of the boot scene for " << cl.frames << " frames\n";
    engine.LoadSceneNow(0);
    for (int i = 0; i < cl.frames; ++i) engine.Frame(ScenarioRunner::kFrameTime);
    std::cout << "hookle: ended in scene '" << engine.scenes().active().name << "'\n";
    return 0;
}

}  // namespace

int GameApp::Run(const std::vector<std::string>& args, const std::vector<SceneRegistrar>& registrars) {
    std::string error;
    const auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::cerr << "hookle: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    if (cl->help || !cl->headless || (cl->script.empty() && !cl->boot)) {
        std::cout << CommandLine::Usage();
        return cl->help ? 0 : 2;
    }
    Log::SetEcho(true);
    Application::SetDeveloperSetting(cl->developer);

    Engine::Options options;
    options.storePath = cl->storePath.empty() ? DeviceStore::DefaultPath() : cl->storePath;
    Engine engine(options);
    for (const auto& registrar : registrars) registrar(engine.scenes());
    // Presses on the cluster reach pieces the way a finger does, unless a UI element is under the pointer.
    PointerRouter pointer(engine);
    pointer.uiBlocks = EventSystem::PointerBlocker();
    PlatformServices services(engine.mainThread(), AppSettings::Load(HOOKLE_ASSETS_DIR "/settings.json"),
                              {.eventsFile = cl->eventsFile, .remoteFile = cl->remoteFile});

    int code = 0;
    if (!cl->script.empty()) {
        ScenarioRunner runner(engine, std::cout);
        ServiceWords(services).Register(runner);
        LevelWords::Register(runner);
        code = runner.RunFile(cl->script);
    } else {
        code = RunBoot(engine, *cl);
    }
    engine.Shutdown();
    return code;
}
