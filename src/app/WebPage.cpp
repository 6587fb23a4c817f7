// WebPage.cpp -- the page's query and key names.
#include "app/WebPage.h"

#include <cctype>
#include <utility>

#include "platform/engine/HexDigit.h"
#include "platform/engine/Log.h"

namespace {

// Serves both parameter names and values. A broken escape fails the whole text instead of being
// passed through, and decoded bytes are not filtered here, so a caller that needs a limited
// character set must check the result.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // Both digits must exist before they are read: in "a%4" the % is at 1 and 1 + 2
            // reaches the size 3, so it fails, while "%41" passes and gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Stops on the second digit; the loop's own ++i then moves past it.
            i += 2;
        }
    }
    return out;
}

// Why `name` is not a plain file name served beside the page; empty when it is one.
std::string Refusal(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name.find(':') != std::string::npos) return "it names a scheme";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "it holds a slash";
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    // The cast matters because iscntrl is undefined for negative values, which bytes above 0x7f
    // become where char is signed.
    for (char c : name)
        if (std::iscntrl(static_cast<unsigned char>(c))) return "it holds a control character";
    return {};
}

// The raw (still encoded) value of `name` in the query; nullopt when the query has no such parameter.
std::optional<std::string_view> RawValue(std::string_view query, std::string_view name) {
    if (query.starts_with('?')) query.remove_prefix(1);
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        // Moves on before the key is tested, so a pair that does not match cannot stall the loop;
        // without a further '&' the rest becomes empty and ends it.
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        const size_t equals = pair.find('=');
        // Without '=' the whole pair is the key. A key with a broken escape is skipped, and the
        // search goes on.
        const auto key = PercentDecode(pair.substr(0, equals));
        // The first match wins. "?remote" gives an empty value, not nullopt, so RemoteSettingsFile
        // refuses it with a log line instead of treating it as absent.
        if (key && *key == name)
            return equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WebPage::QueryValue(std::string_view query, std::string_view name) {
    const auto raw = RawValue(query, name);
    return raw ? PercentDecode(*raw) : std::nullopt;
}

std::string WebPage::RemoteSettingsFile(std::string_view query) {
    // Read raw rather than through QueryValue, whose nullopt would not tell a missing parameter
    // (silent) from a broken escape (logged).
    const auto raw = RawValue(query, "remote");
    if (!raw) return {};
    const auto value = PercentDecode(*raw);
    if (!value) {
        Log::Error("web: the page's remote parameter has a broken % escape; no remote settings");
        return {};
    }
    // Checked after decoding, so a slash written as %2F is caught too.
    if (const std::string why = Refusal(*value); !why.empty()) {
        Log::Error("web: remote settings '" + *value + "' refused: " + why +
                   "; name a JSON file served beside the page");
        return {};
    }
    return *value;
}

std::string WebPage::KeyName(std::string_view domKey) {
    static const std::pair<std::string_view, std::string_view> kRenamed[] = {
        {" ", "Space"},    {"Enter", "Return"},   {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
        {"ArrowUp", "Up"}, {"ArrowDown", "Down"}, {"Esc", "Escape"},
    };
    // Runs before the single-character rule, which would return " " unchanged.
    for (const auto& [dom, engine] : kRenamed)
        if (domKey == dom) return std::string(engine);
    if (domKey.size() == 1)
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(domKey[0]))));
    return std::string(domKey);
}

std::string WebPage::TypedText(std::string_view domKey) {
    if (domKey.empty()) return {};
    // One code point: its lead byte tells its length, and every other byte is a continuation byte.
    const auto lead = static_cast<unsigned char>(domKey[0]);
    // For example 0xC3 >> 5 is 6, so two bytes; a stray continuation byte such as 0x80 matches no
    // pattern and gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xe  ? 3
                          : (lead >> 3) == 0x1e ? 4
                                                : 0;
    // "Enter" starts with a one-byte lead but has five bytes, so it types nothing.
    if (length == 0 || domKey.size() != length) return {};
    if (length == 1 && (lead < 0x20 || lead == 0x7f)) return {};
    return std::string(domKey);
}
