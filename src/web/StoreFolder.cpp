// StoreFolder.cpp -- IDBFS sync of the store's folder through emscripten's FS.syncfs.
#include "web/StoreFolder.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/engine/Log.h"

namespace {

// Loading and saving both go through JavaScript that finishes later. Load keeps its callback here
// and starts the mount, and hookle_store_loaded runs the callback once the browser has answered.
// Tick calls Save on a timer, and the JavaScript side decides whether to write, using a state on
// Module that timed and forced saves share.
std::function<void()> onLoaded;
double lastSaveMs = 0.0;
constexpr double kSaveEveryMs = 1000.0;

// Mounts and populates; answers through hookle_store_loaded(ok).
// clang-format off
EM_JS(void, hookle_store_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('web: the store folder cannot be mounted on IndexedDB (' + e + ')');
        Module._hookle_store_loaded(0);
        return;
    }
    FS.syncfs(true, (error) => Module._hookle_store_loaded(error ? 0 : 1));
});
// clang-format on

// Saves when the files changed since the last save (their newest time stamp), one save at a time.
// clang-format off
EM_JS(void, hookle_store_save, (const char* folder, int force), {
    const path = UTF8ToString(folder);
    const state = Module.hookleStore || (Module.hookleStore = {running: false, again: false, saved: 0});
    let newest = 0;
    try {
        // Example: with saved at 5000, a newest stamp of 5000 writes nothing and 5200 writes. The
        // stamp is read before the sync starts, so a file changed during it still counts as newer
        // afterwards.
        for (const name of FS.readdir(path))
            if (name !== '.' && name !== '..') newest = Math.max(newest, FS.stat(path + '/' + name).mtime.getTime());
    } catch (e) {
        return;
    }
    if (!force && newest <= state.saved) return;
    if (state.running) { state.again = true; return; }
    state.running = true;
    FS.syncfs(false, (error) => {
        state.running = false;
        if (error) console.error('web: the store could not be written to IndexedDB (' + error + ')');
        else state.saved = newest;
        if (state.again) { state.again = false; Module._hookle_store_save_now(); }
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void hookle_store_loaded(int ok) {
    if (!ok)
        Log::Warning("web: the saved store could not be read from IndexedDB; this page starts a fresh one");
    // Emptied before the call, so a second answer finds nothing to run.
    if (auto ready = std::exchange(onLoaded, nullptr)) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void hookle_store_save_now() {
    hookle_store_save(StoreFolder::kFolder, 1);
}

void StoreFolder::Load(std::function<void()> ready) {
    // Must come before the mount: a failed mount answers before hookle_store_mount returns.
    onLoaded = std::move(ready);
    hookle_store_mount(kFolder);
}

void StoreFolder::Save() {
    // Counts attempts, not finished writes, so an unchanged folder is scanned about once a second
    // and not on every frame.
    lastSaveMs = emscripten_get_now();
    hookle_store_save(kFolder, 0);
}

void StoreFolder::Tick() {
    if (emscripten_get_now() - lastSaveMs >= kSaveEveryMs) Save();
}
