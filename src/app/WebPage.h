// WebPage.h -- what the browser page hands the game, read the way the desktop reads its command line and
// keyboard: the remote settings file the page's query names (a plain file name served beside the page) and
// DOM key names spelled as the engine names keys (SDL's names, which the desktop host passes on).
#pragma once

#include <optional>
#include <string>
#include <string_view>

class WebPage {
public:
    // The percent-decoded value of `name` in a URL query ("?a=1&remote=x.json"); nullopt when absent or
    // malformed (a broken % escape).
    static std::optional<std::string> QueryValue(std::string_view query, std::string_view name);
    // The remote settings file named by the query's `remote` parameter; empty when there is none. A value
    // that is not a plain file name (a scheme, a slash or backslash, "..", an empty name) is refused with one
    // error line and gives empty: the page only reads files served beside it.
    static std::string RemoteSettingsFile(std::string_view query);
    // A KeyboardEvent.key as the engine names it ("k" -> "K", "Escape", "F1", " " -> "Space",
    // "Enter" -> "Return", "ArrowLeft" -> "Left"); other names pass unchanged.
    static std::string KeyName(std::string_view domKey);
    // The text a KeyboardEvent.key types into a focused text field: the key itself when it is one character
    // (one UTF-8 code point), empty for named keys ("Enter", "Backspace", "F1").
    static std::string TypedText(std::string_view domKey);
};
