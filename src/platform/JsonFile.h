// JsonFile.h -- reads a JSON object from a file the platform layer is given (settings, remote settings).
// Outside input: every failure logs one error line that names the file (and the line and column of a syntax
// error) and gives nullopt, so that the caller keeps its safe values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/CallRecorder.h"

class JsonFile {
public:
    // The JSON object in `path`; `what` starts the error line ("settings", "remote settings") and
    // `consequence` ends it ("using the defaults").
    static std::optional<Json> ReadObject(const std::string& path, std::string_view what,
                                          std::string_view consequence);
    // The same for text already in memory; `origin` names it in the error line.
    static std::optional<Json> ParseObject(const std::string& text, std::string_view origin,
                                           std::string_view what, std::string_view consequence);
};
