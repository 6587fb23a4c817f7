// web_main.cpp -- the game program in a browser page: fetches the remote settings the page's query names (a
// file served beside the page), then boots the game as the desktop program does (engine and store, scenes,
// pointer routing, platform services, the start scene) and hands the frame to the browser. Everything lives
// for the life of the page: main returns while the browser keeps calling the frame.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/WebPage.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/SceneManager.h"
#include "platform/haptics.h"
#include "scenes/GameScenes.h"
#include "web/WebHost.h"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kRemoteCopy = "/remote-settings.json";  // where the fetched remote file is kept

// The page's parts, made once at boot and kept for the life of the page.
struct Game {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PointerRouter> pointer;
    std::unique_ptr<PlatformServices> services;
    std::unique_ptr<WebHost> host;
};
Game* game = nullptr;
std::string requestedRemote;  // the remote file the page's query names, for the fetch's error line

// clang-format off
EM_JS(char*, hookle_page_query, (), { return stringToNewUTF8(window.location.search); });
// clang-format on

// Vibration where the browser has it; each preset a short pattern in milliseconds.
// clang-format off
EM_JS(void, hookle_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// clang-format on

void Vibrate(HapticPreset preset) {
    static const int kSoft[] = {10}, kMedium[] = {20}, kHeavy[] = {35};
    static const int kSuccess[] = {15, 60, 25}, kFailure[] = {40, 50, 40, 50, 40};
    switch (preset) {
        case HapticPreset::SoftImpact:
            return hookle_vibrate(kSoft, 1);
        case HapticPreset::MediumImpact:
            return hookle_vibrate(kMedium, 1);
        case HapticPreset::HeavyImpact:
            return hookle_vibrate(kHeavy, 1);
        case HapticPreset::Success:
            return hookle_vibrate(kSuccess, 3);
        case HapticPreset::Failure:
            return hookle_vibrate(kFailure, 5);
    }
}

// clang-format off
EM_JS(void, hookle_open_link, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
// clang-format on

// The page's status line under the canvas: "" hides it.
// clang-format off
EM_JS(void, hookle_set_status, (const char* text), {
    if (Module.setStatus) Module.setStatus(UTF8ToString(text));
});
// clang-format on

// The start scene: the boot scene, or the first one registered.
int StartScene(const SceneManager& scenes) {
    constexpr int kHighestIndexTried = 1000;
    for (int index = 0; index <= kHighestIndexTried; ++index)
        if (scenes.Has(index)) return index;
    return -1;
}

void Boot(const std::string& remoteFile) {
    Log::SetEcho(true);
    game = new Game;
    Engine::Options options;
    options.storePath = DeviceStore::DefaultPath();  // the page's local storage
    game->engine = std::make_unique<Engine>(options);
    Engine& engine = *game->engine;
    GameScenes::Register(engine.scenes(), kAssets);
    // Presses on the cluster reach pieces the way a finger does, unless a UI element is under the pointer.
    game->pointer = std::make_unique<PointerRouter>(engine);
    game->pointer->uiBlocks = EventSystem::PointerBlocker();
    game->services = std::make_unique<PlatformServices>(
        engine.mainThread(), AppSettings::Load(std::string(kAssets) + "/settings.json"),
        PlatformServices::Options{.remoteFile = remoteFile});
    game->services->Haptics().SetOutput(Vibrate);
    Application::SetUrlOpener([](const std::string& url) {
        if (url.starts_with("mailto:") || url.starts_with("https://"))
            hookle_open_link(url.c_str());
        else
            Log::Warning("web: could not open the link " + url);
    });

    std::string error;
    game->host = WebHost::Open(engine, kAssets, error);
    if (!game->host) {
        std::cerr << "hookle: " << error << "\n";
        hookle_set_status(("This browser cannot show the game: " + error).c_str());
        return;
    }
    const int start = StartScene(engine.scenes());
    if (start < 0) {
        hookle_set_status("This build has no scene to show.");
        return;
    }
    engine.LoadSceneNow(start);
    hookle_set_status("");
    game->host->Start();
}

void OnRemoteFetched(const char*) {
    Boot(kRemoteCopy);
}

void OnRemoteFailed(const char*) {
    Log::Error("web: the remote settings file '" + requestedRemote + "' could not be fetched; none are used");
    Boot("");
}

}  // namespace

// The debug hooks read the booted game (src/web/DebugHooks.cpp).
Engine* WebGameEngine() {
    return game ? game->engine.get() : nullptr;
}

int main() {
    char* query = hookle_page_query();
    requestedRemote = WebPage::RemoteSettingsFile(query);
    free(query);
    if (requestedRemote.empty())
        Boot("");
    else
        emscripten_async_wget(requestedRemote.c_str(), kRemoteCopy, OnRemoteFetched, OnRemoteFailed);
    return 0;
}
