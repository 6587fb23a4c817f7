// GameSession.cpp -- the one boot sequence of the game and its teardown.
#include "app/GameSession.h"

#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/SceneManager.h"

namespace {

// The local store keeps its ledger beside the device store's file, as a store of its own would keep it apart
// from the game's data; an in-memory store (tests, scenarios) and the browser's storage keep it in memory.
std::string PurchaseLedgerPath(const std::string& storePath) {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (storePath.empty() || storePath == ":memory:") return {};
    return storePath + ".purchases.json";
#endif
}

}  // namespace

GameSession::GameSession(const Options& options, const std::vector<SceneRegistrar>& registrars) {
    Log::SetEcho(true);
    Application::SetDeveloperSetting(options.developer);

    Engine::Options engineOptions;
    engineOptions.storePath = options.storePath.empty() ? DeviceStore::DefaultPath() : options.storePath;
    engine_ = std::make_unique<Engine>(engineOptions);
    for (const auto& registrar : registrars) registrar(engine_->scenes());
    // Presses on the cluster reach pieces the way a finger does, unless a UI element is under the pointer.
    pointer_ = std::make_unique<PointerRouter>(*engine_);
    pointer_->uiBlocks = EventSystem::PointerBlocker();
    services_ = std::make_unique<PlatformServices>(
        engine_->mainThread(), AppSettings::Load(HOOKLE_ASSETS_DIR "/settings.json"),
        PlatformServices::Options{.eventsFile = options.eventsFile, .remoteFile = options.remoteFile});
    services_->Purchases().SetLedgerFile(PurchaseLedgerPath(engineOptions.storePath));
    if (options.openLink) {
        Application::SetUrlOpener(options.openLink);
        ownsLinkOpener_ = true;
    }
}

GameSession::~GameSession() {
    engine_->Shutdown();
    services_.reset();
    pointer_.reset();
    engine_.reset();
    if (ownsLinkOpener_) Application::SetUrlOpener(nullptr);
}

int GameSession::StartScene() const {
    constexpr int kHighestIndexTried = 1000;
    for (int index = 0; index <= kHighestIndexTried; ++index)
        if (engine_->scenes().Has(index)) return index;
    return -1;
}
