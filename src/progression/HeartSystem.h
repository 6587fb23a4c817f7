// HeartSystem.h -- the player's hearts: the count, the refill countdown that keeps running while the app is
// away (saved as a UTC date and a remaining time), unlimited-hearts periods, and the heart panel with its
// rewarded-heart and coin-refill buttons. One live keeper per run, published in `instance`.
#pragma once

#include <string>

#include "data/SavedKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Published.h"
#include "progression/LiveSettings.h"

class Button;
class GameObject;
class Text;

class HeartSystem : public Component {
public:
    // The live heart keeper; a keeper created while another is alive leaves it in place.
    static inline Published<HeartSystem> instance;

    int healthCount = 0;         // hearts now, normally 0 to maxLive
    float timer = 0.0f;          // seconds until the next heart comes back
    Text* timerTxt = nullptr;    // countdown or "MAX"
    Text* healthText = nullptr;  // the heart count
    GameObject* heartPanel = nullptr;
    GameObject* fullText =
        nullptr;                    // says the hearts are full; shown only then (outside an unlimited period)
    Text* timerTxt2 = nullptr;      // optional copy of timerTxt (the level map lends it)
    Text* healthText2 = nullptr;    // optional copy of healthText (the level map lends it)
    Button* rwAddLive = nullptr;    // one heart for a rewarded ad
    Button* coinAddLive = nullptr;  // full refill for coins; its first child holds the price label
    bool unlimitedHeart = false;
    float unlimitedTimer = 0.0f;  // seconds left of the unlimited period
    LiveSettings liveSettings;
    GameObject* unlimitedIcon = nullptr;  // optional; shown while an unlimited period runs

    // Refreshes the count label and the buttons; at the maximum, shows "MAX" (unless unlimited) and resets
    // the countdown to a full interval.
    void HealthUpdate();
    // Applies the time spent away since the saved dates: hearts come back, unlimited time runs down.
    void CalculateTimeDiff();
    // Writes `timeToDisplay` seconds as "mm:ss" (minutes and seconds floored) into the countdown labels.
    void DisplayTime(float timeToDisplay);
    // Spends one heart; nothing during an unlimited period or at 0 hearts (callers show the panel then).
    void SetHeartCount();
    // Asks for a rewarded ad that gives one heart and reports "AddHeart".
    void RewardHeart();
    // The rewarded ad was watched to the end: one heart more, without a cap.
    void RewardHeartReturn();
    // Fills the hearts up for refillGold coins, or opens the coin shop when the coins are short.
    void HeartBuyCoin();
    // Shows the heart panel (it never hides it).
    void TogglePanel();
    // Starts an unlimited period of `seconds`, or extends the running one by them.
    void ActivateUnlimitedHeart(float seconds);

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void LoadSettings();
    void SaveCount() const;
    // The count with the countdown pair ("Heart_Date", "Heart_Timer") it holds for: the saved time away then
    // starts at this instant.
    void SaveSnapshot() const;
    void EndUnlimited();
    void WriteTimer(const std::string& text);
    void WriteHealth(const std::string& text);
    void SetButtons(bool interactable);
};
