// Booster.h -- the shared booster settings record: one entry per booster, in booster order (0 freeze,
// 1 magnet, 2 ghost). The project's values come from assets/boosters.json; the remote setting
// "Booster_Settings_New" is laid over the same object in place, so every holder of the record (the booster
// manager, the purchases that add boosters) sees the remote values. Its JSON form is the remote form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Booster {
    struct BoosterData {
        std::string name;       // forms the saved keys ("<name>StartCount", "<name>_Tutorial") and events
        float price = 0.0f;     // coins for one use once the free stock is empty
        float coolDown = 0.0f;  // seconds of cooldown after a use; the freeze booster's freeze length too
        int startLevel = 1;     // first level number at which the booster is unlocked
        int startCount = 0;     // free uses granted the first time the booster is set up

        template <class V>
        void VisitFields(V& v) {
            v.Field("name", name);
            v.Field("price", price);
            v.Field("coolDown", coolDown);
            v.Field("startLevel", startLevel);
            v.Field("startCount", startCount);
        }
    };

    std::vector<BoosterData> boosterDatas;

    template <class V>
    void VisitFields(V& v) {
        v.Field("boosterDatas", boosterDatas);
    }

    // Lays a remote text (the engine's JSON form of this record) over this record in place: members present
    // replace their fields, and "boosterDatas" replaces the whole list. An empty text changes nothing. A text
    // that is not valid JSON, has a member of the wrong type, or holds an entry that could not be played
    // (an empty or repeated name, a negative or non-finite price or cooldown, a negative free stock) changes
    // nothing and logs one line naming `settingName`. Returns whether the record now holds the text.
    bool OverwriteFromRemote(std::string_view text, std::string_view settingName = "Booster_Settings_New");

    // The project's record from `path`; a missing or unusable file logs one line and gives an empty record
    // (the level screens then show no boosters).
    static Booster LoadProject(const std::string& path);

    // The first fault that makes the record unplayable, or an empty string.
    std::string FirstFault() const;
};
