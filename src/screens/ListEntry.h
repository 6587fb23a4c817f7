// ListEntry.h -- checked reads of the lists that scenes and content supply (sprites per level mode or fail
// id, the level time list): an index out of range writes one error line naming the list and reads null, so
// the caller skips its step instead of reading past the end.
#pragma once

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

// The entry at `index` of `list`, or null with one error line that names `listName`.
template <class T>
const T* ListEntry(const std::vector<T>& list, int index, std::string_view listName) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    Log::Error(fmt::format("{} has no entry {} (it holds {}); step skipped", listName, index, list.size()));
    return nullptr;
}

// The same, for a list the caller may change through the entry.
template <class T>
T* ListEntry(std::vector<T>& list, int index, std::string_view listName) {
    const std::vector<T>& constant = list;
    return const_cast<T*>(ListEntry(constant, index, listName));
}
