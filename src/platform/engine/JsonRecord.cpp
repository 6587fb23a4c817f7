/*
 * Turns a parser's byte position into a line and column, and words the error for a refused
 * setting.
 */
#include "platform/engine/JsonRecord.h"

#include <algorithm>

#include "platform/engine/Log.h"

std::pair<size_t, size_t> JsonRecord::LineAndColumn(std::string_view text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

void JsonRecord::ReportError(std::string_view settingName, std::string_view fault) {
    Log::Error("Setting '" + std::string(settingName) + "' not applied: " + std::string(fault));
}
