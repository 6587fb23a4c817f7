// web_main.cpp -- the game program in a browser page: fetches the remote settings the page's query names (a
// file served beside the page), then starts the same GameSession as the desktop program (engine and store,
// scenes, pointer routing, platform services) with the browser's links and vibration, loads the start scene
// and hands the frame to the browser. Everything lives for the life of the page: main returns while the
// browser keeps calling the frame.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/WebPage.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/haptics.h"
#include "scenes/GameScenes.h"
#include "web/WebHost.h"

namespace {

constexpr const char* kAssets = HOOKLE_ASSETS_DIR;            // where the packed files are mounted
constexpr const char* kRemoteCopy = "/remote-settings.json";  // where the fetched remote file is kept

// The page's game and its host, made once at boot and kept for the life of the page (never destroyed: the
// page ends without unwinding).
GameSession* session = nullptr;
WebHost* host = nullptr;
std::string requestedRemote;  // the remote file the page's query names, for the fetch's error line

// The page's query ("?remote=..."): its length in UTF-8 bytes, then the text copied into a buffer of ours
// (the string helpers of the runtime, which every build has).
// clang-format off
EM_JS(int, hookle_page_query_length, (), { return lengthBytesUTF8(window.location.search); });
EM_JS(void, hookle_page_query_copy, (char* out, int size), { stringToUTF8(window.location.search, out, size); });
// clang-format on

std::string PageQuery() {
    std::string query(static_cast<size_t>(hookle_page_query_length()) + 1, '\0');
    hookle_page_query_copy(query.data(), static_cast<int>(query.size()));
    query.resize(query.size() - 1);
    return query;
}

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

// Links the game opens (contact mail, the store page on the web) go to a new browsing context.
void OpenLink(const std::string& url) {
    if (url.starts_with("mailto:") || url.starts_with("https://"))
        hookle_open_link(url.c_str());
    else
        Log::Warning("web: could not open the link " + url);
}

// A step of the boot as a performance mark ("hookle-boot-<step>"), so the measurements can say where the time
// before the first frame goes.
// clang-format off
EM_JS(void, hookle_mark_boot, (const char* step), { performance.mark('hookle-boot-' + UTF8ToString(step)); });
// clang-format on

void Boot(const std::string& remoteFile) {
    hookle_mark_boot("main");
    // The store is the page's local storage (DeviceStore::DefaultPath() in this build).
    const auto registerGame = [](SceneManager& scenes) { GameScenes::Register(scenes, kAssets); };
    session = new GameSession({.remoteFile = remoteFile, .openLink = OpenLink}, {registerGame});
    session->services().Haptics().SetOutput(Vibrate);
    hookle_mark_boot("session");

    std::string error;
    std::unique_ptr<WebHost> opened = WebHost::Open(session->engine(), kAssets, error);
    if (!opened) {
        std::fprintf(stderr, "hookle: %s\n", error.c_str());
        hookle_set_status(("This browser cannot show the game: " + error).c_str());
        return;
    }
    host = opened.release();
    hookle_mark_boot("renderers");
    const int start = session->StartScene();
    if (start < 0) {
        hookle_set_status("This build has no scene to show.");
        return;
    }
    session->engine().LoadSceneNow(start);
    hookle_mark_boot("scene");
    hookle_set_status("");
    host->Start();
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
    return session ? &session->engine() : nullptr;
}

int main() {
    requestedRemote = WebPage::RemoteSettingsFile(PageQuery());
    if (requestedRemote.empty())
        Boot("");
    else
        emscripten_async_wget(requestedRemote.c_str(), kRemoteCopy, OnRemoteFetched, OnRemoteFailed);
    return 0;
}
