// ScreenRefs.h -- small helpers the level screen's files share: scene references are optional to the code
// (a scene without one of them simply lacks that control), and the platform services may be absent.
#pragma once

#include <fmt/format.h>

#include <string>

#include "platform/PlatformServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace screen {

inline void Show(GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

inline void Write(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// The publisher's analytics service, or null in runs without services.
inline AnalyticsService* Publisher() {
    return PlatformServices::current ? &PlatformServices::current->Analytics() : nullptr;
}

// "Challenge_level_{n}_{stage}", or "Challenge_Hard_level_{n}_{stage}" for the hard variant.
inline std::string ChallengeEvent(bool hard, int n, const char* stage) {
    return fmt::format("Challenge_{}level_{}_{}", hard ? "Hard_" : "", n, stage);
}

}  // namespace screen
