// LocalBrowserStorage.h -- the browser's window.localStorage, reached from WebAssembly (web build only).
// Every failure of the browser (storage disabled, quota exceeded, no window) is caught in JavaScript: a read
// gives nothing and a write returns false, never an exception across into the game.
#pragma once

#ifdef __EMSCRIPTEN__

#include "platform/engine/BrowserStorage.h"

class LocalBrowserStorage : public BrowserStorage {
public:
    std::optional<std::string> Get(const std::string& name) override;
    bool Set(const std::string& name, const std::string& text) override;
};

#endif
