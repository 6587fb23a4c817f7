// BrowserStorage.h -- a key-value storage of texts as the browser offers it (window.localStorage): whole
// values read and written by name, each write atomic. The web build's store persists through it;
// LocalBrowserStorage is the browser's own, MemoryBrowserStorage the native stand-in for tests and
// benchmarks.
#pragma once

#include <optional>
#include <string>

class BrowserStorage {
public:
    virtual ~BrowserStorage() = default;
    // The text saved under `name`; nullopt when there is none or the storage cannot be read.
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    // Replaces the text under `name` as one write; false when the storage refuses it (quota exceeded, storage
    // disabled), leaving the old text in place.
    virtual bool Set(const std::string& name, const std::string& text) = 0;
};
