// MemoryBrowserStorage.h -- a browser storage held in memory: the native stand-in for window.localStorage in
// tests and benchmarks (several stores over one instance behave like tabs sharing a site's storage), and the
// web build's storage for ":memory:" stores. An optional quota refuses writes as a full browser storage does.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/BrowserStorage.h"

class MemoryBrowserStorage : public BrowserStorage {
public:
    std::optional<std::string> Get(const std::string& name) override;
    // Refused when the names and texts held would exceed the quota afterwards.
    bool Set(const std::string& name, const std::string& text) override;
    // Bytes of names and texts the storage may hold (unlimited until set).
    void SetQuota(size_t bytes);
    // Forgets every item, as when the player clears the site's data.
    void Clear();

private:
    size_t Used() const;

    std::map<std::string, std::string> items_;
    size_t quota_ = std::numeric_limits<size_t>::max();
};
