// LocalBrowserStorage.cpp -- window.localStorage through EM_JS. Texts cross as UTF-8: the store writes only
// valid UTF-8 without NUL bytes (its JSON escapes them), so the conversion to a JavaScript string is exact.
#ifdef __EMSCRIPTEN__

#include "platform/engine/LocalBrowserStorage.h"

#include <emscripten/emscripten.h>

// The JavaScript bodies are not C++: the formatter would break their operators.
// clang-format off
// Reads the item once and keeps it on the module until it is copied out, so that another tab writing between
// the length and the copy cannot cut the text. Returns its UTF-8 length, -1 when absent, -2 when unreadable.
EM_JS(int, hookle_storage_fetch, (const char* name), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(name));
        if (value === null) return -1;
        Module["hookleFetched"] = value;
        return lengthBytesUTF8(value);
    } catch (e) {
        return -2;
    }
});

// Copies the fetched item into `out` (`size` bytes, room for the closing NUL included).
EM_JS(void, hookle_storage_take, (char* out, int size), {
    stringToUTF8(Module["hookleFetched"], out, size);
    Module["hookleFetched"] = undefined;
});

EM_JS(int, hookle_storage_set, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;  // QuotaExceededError, SecurityError (storage disabled)
    }
});

// clang-format on

std::optional<std::string> LocalBrowserStorage::Get(const std::string& name) {
    const int length = hookle_storage_fetch(name.c_str());
    if (length < 0) return std::nullopt;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    hookle_storage_take(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool LocalBrowserStorage::Set(const std::string& name, const std::string& text) {
    return hookle_storage_set(name.c_str(), text.c_str()) == 1;
}

#endif
