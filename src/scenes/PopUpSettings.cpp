// PopUpSettings.cpp -- reading and checking the pop-ups' scene values.
#include "scenes/PopUpSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "economy/IAPCatalogue.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace {

// Reads pop-up settings as all or nothing: any failure returns default settings, whose empty offer
// list makes PopUpBuilder build nothing. Load passes the file's text to Parse, which checks the
// JSON, applies it to a record and lets Fault judge the result. The helper here refuses NaN and
// infinity as well as zero and negative values, and Fault also uses it for the opening interval in
// minutes.
bool PositiveSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f;
}

}  // namespace

PopUpSettings PopUpSettings::Load(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        Log::Error(fmt::format("Pop-up settings {} cannot be read; the level screens show no pop-ups", path));
        return {};
    }
    return Parse(*text, path);
}

PopUpSettings PopUpSettings::Parse(const std::string& text, const std::string& origin) {
    const nlohmann::json json = JsonText::Parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(fmt::format("Pop-up settings {} are not a JSON object; the level screens show no pop-ups",
                               origin));
        return {};
    }
    // Begins with the struct's defaults. If applying the JSON fails, this record is dropped, so a
    // half-filled one never leaves Parse.
    PopUpSettings settings;
    // A member of the wrong type is reported by the record reader, in its one line.
    if (!JsonRecord::ApplyOver(settings, json, origin)) return {};
    if (const std::string fault = Fault(settings); !fault.empty()) {
        Log::Error(fmt::format("Pop-up settings {}: {}; the level screens show no pop-ups", origin, fault));
        return {};
    }
    return settings;
}

std::string PopUpSettings::Fault(const PopUpSettings& settings) {
    // Zero minutes would open every pop-up on the first frame.
    if (!PositiveSeconds(settings.startPopUpMinutes)) return "startPopUpMinutes is not a positive number";
    // Zero is allowed here, unlike for the other times, because this is a starting point and not a
    // duration.
    if (!std::isfinite(settings.playtime) || settings.playtime < 0.0f) return "playtime is not a time";
    // One set covers all three kinds of key across all offers: a boughtKey in pop-up 2 that equals
    // the openedKey of pop-up 0 is refused, since one saved value would then stand for two facts.
    std::set<std::string> keys;
    for (size_t i = 0; i < settings.popUps.size(); ++i) {
        const PopUpOffer& p = settings.popUps[i];
        for (const std::string* key : {&p.openedKey, &p.countdownKey, &p.boughtKey}) {
            if (key->empty()) return fmt::format("pop-up {} has an empty saved key", i);
            if (!keys.insert(*key).second) return fmt::format("the saved key \"{}\" is used twice", *key);
        }
        for (const std::string* id : {&p.iapID, &p.iapIDTwo})
            if (!IAPCatalogue::Find(*id))
                return fmt::format("pop-up {} sells \"{}\", which the store does not sell", i, *id);
        if (!PositiveSeconds(p.countdown) || !PositiveSeconds(p.restart))
            return fmt::format("pop-up {} has a countdown that is not a positive number of seconds", i);
    }
    return {};
}
