// JsonFile.cpp -- JSON objects from files, with one clear error line per failure.
#include "platform/JsonFile.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/JsonRecord.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

// Turns a file or a text into a JSON object in stages: ReadObject gets the text and hands it to
// ParseObject, with the path as the origin, and ParseObject parses it, then checks the top-level
// type. A failing stage logs its own line and returns at once, so one failure is never reported
// twice.
std::optional<Json> JsonFile::ReadObject(const std::string& path, std::string_view what,
                                         std::string_view consequence) {
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        Log::Error(fmt::format("{}: cannot read {}; {}", what, path, consequence));
        return std::nullopt;
    }
    return ParseObject(*text, path, what, consequence);
}

std::optional<Json> JsonFile::ParseObject(const std::string& text, std::string_view origin,
                                          std::string_view what, std::string_view consequence) {
    Json doc;
    try {
        doc = JsonText::ParseOrdered(text);
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so this handler must stay ahead of the general
        // one, which has no byte position to turn into a line and column.
        auto [line, column] = JsonRecord::LineAndColumn(text, e.byte);
        Log::Error(fmt::format("{}: {}:{}:{}: not valid JSON; {}", what, origin, line, column, consequence));
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Well-formed text the parser still cannot hold, such as a number beyond a double (1e309).
        Log::Error(fmt::format("{}: {}: not readable JSON ({}); {}", what, origin, e.what(), consequence));
        return std::nullopt;
    }
    // Valid JSON need not be an object: [1] parses, then stops here as "array".
    if (!doc.is_object()) {
        Log::Error(fmt::format("{}: {} holds {}, not a JSON object; {}", what, origin, doc.type_name(),
                               consequence));
        return std::nullopt;
    }
    return doc;
}
