// MemoryBrowserStorage.cpp -- the in-memory browser storage and its quota.
#include "platform/engine/MemoryBrowserStorage.h"

std::optional<std::string> MemoryBrowserStorage::Get(const std::string& name) {
    const auto it = items_.find(name);
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool MemoryBrowserStorage::Set(const std::string& name, const std::string& text) {
    const auto it = items_.find(name);
    // An overwrite gives back the old entry's bytes first: with a quota of 10 and "ab" holding 5
    // bytes, 8 new bytes fit, as 7 - 7 + 2 + 8 = 10.
    const size_t replaced = it == items_.end() ? 0 : name.size() + it->second.size();
    if (Used() - replaced + name.size() + text.size() > quota_) return false;
    items_[name] = text;
    return true;
}

// Lowering the quota below what is held evicts nothing; only later calls to Set feel it.
void MemoryBrowserStorage::SetQuota(size_t bytes) {
    quota_ = bytes;
}

void MemoryBrowserStorage::Clear() {
    items_.clear();
}

size_t MemoryBrowserStorage::Used() const {
    size_t used = 0;
    for (const auto& [name, text] : items_) used += name.size() + text.size();
    return used;
}
