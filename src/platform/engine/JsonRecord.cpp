#include "platform/engine/JsonRecord.h"

#include "platform/engine/Log.h"

void JsonRecord::ReportError(std::string_view settingName, std::string_view fault) {
    Log::Error("Setting '" + std::string(settingName) + "' not applied: " + std::string(fault));
}
