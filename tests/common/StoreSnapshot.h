// StoreSnapshot.h -- what a device store holds, key by key, in a form two stores can be compared in: the type
// each key holds and its value as text (the float's bits, so that -0 and 0 differ), or "unreadable".
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <string>

#include <fmt/format.h>

#include "platform/engine/DeviceStore.h"

using StoreSnapshot = std::map<std::string, std::string>;

inline StoreSnapshot Snapshot(const DeviceStore& store) {
    StoreSnapshot snapshot;
    for (const std::string& key : store.Keys()) {
        const auto type = store.TypeHeld(key);
        std::string& held = snapshot[key];
        if (!type) {
            held = "unreadable";
        } else if (*type == DeviceStore::Type::Int) {
            held = fmt::format("int {}", store.GetInt(key));
        } else if (*type == DeviceStore::Type::Float) {
            held = fmt::format("float {:08x}", std::bit_cast<std::uint32_t>(store.GetFloat(key)));
        } else {
            held = "text " + store.GetString(key);
        }
    }
    return snapshot;
}
