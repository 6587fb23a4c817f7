// PopUpSettings.h -- the scene values of a level screen's offer pop-ups, kept in assets/popups.json: the
// minutes between automatic openings, and per pop-up its saved keys, its two products, its texts and
// pictures and its icon's countdown. Read each time a regular level scene is built; content that cannot be
// used (not JSON, a wrong type, a product outside the catalogue, an empty or repeated key, a countdown that
// is not a positive number of seconds) logs one error line and the screen has no pop-ups.
#pragma once

#include <string>
#include <vector>

struct PopUpOffer {
    // Saved keys: opened by itself once, its icon's countdown started, its product bought.
    std::string openedKey, countdownKey, boughtKey;
    // The first and the second offer's products.
    std::string iapID, iapIDTwo;
    // What the panel says: its title, and what each offer holds (its price is added from the catalogue).
    std::string title, text, text2;
    // Sprites: the first and the second offer's picture, the panel's ribbon and the icon.
    std::string picture, secondPicture, ribbon, icon;
    // The icon's countdown: where it starts in each level screen, and where it starts again at 0.
    float countdown = 0.0f;
    float restart = 0.0f;

    template <class V>
    void VisitFields(V& v) {
        v.Field("openedKey", openedKey);
        v.Field("countdownKey", countdownKey);
        v.Field("boughtKey", boughtKey);
        v.Field("iapID", iapID);
        v.Field("iapIDTwo", iapIDTwo);
        v.Field("title", title);
        v.Field("text", text);
        v.Field("text2", text2);
        v.Field("picture", picture);
        v.Field("secondPicture", secondPicture);
        v.Field("ribbon", ribbon);
        v.Field("icon", icon);
        v.Field("countdown", countdown);
        v.Field("restart", restart);
    }
};

struct PopUpSettings {
    float startPopUpMinutes = 10.0f;
    float playtime = 0.0f;  // where each level screen's play time starts
    std::vector<PopUpOffer> popUps;

    template <class V>
    void VisitFields(V& v) {
        v.Field("startPopUpMinutes", startPopUpMinutes);
        v.Field("playtime", playtime);
        v.Field("popUps", popUps);
    }

    // The settings in the file at `path`; none (no pop-ups) when it cannot be read or used, said in one
    // error line naming the file and the fault.
    static PopUpSettings Load(const std::string& path);
    // The same for text already read; `origin` names it in the error line.
    static PopUpSettings Parse(const std::string& text, const std::string& origin);
    // Why `settings` cannot be used, or empty when it can.
    static std::string Fault(const PopUpSettings& settings);
};
