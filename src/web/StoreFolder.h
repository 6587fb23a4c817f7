// StoreFolder.h -- where the device store lives in the page while it is SQLite over emscripten's in-memory
// files: a folder mounted on the browser's IndexedDB (IDBFS), loaded before the boot and written back a
// moment after the store's files change, and when the page is hidden or left (after the focus-loss commit).
// Off (HOOKLE_WEB_SQLITE off, so HOOKLE_WEB_IDBFS 0) once the store has its own browser-storage backend.
#pragma once

#include <functional>
#include <string>

class StoreFolder {
public:
    static constexpr const char* kFolder = "/store";
    static constexpr const char* kFile = "/store/store.db";

    // Mounts the folder and loads what the browser kept, then calls `ready` (also when the browser has no
    // IndexedDB: one warning line, and the store lives for the page only).
    static void Load(std::function<void()> ready);
    // Writes the folder back to the browser's storage; a save still running takes this one after it.
    static void Save();
    // Called once per frame: saves at most every second while the store's files changed.
    static void Tick();
};
