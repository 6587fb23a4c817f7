// PopUpController.h -- the timed offer pop-ups of a level screen: counts the time the screen has been in
// play, opens pop-up i (from 0) once per install when that time reaches startPopUpMinutes x 60 x (i + 1)
// seconds, runs each icon's countdown label from the first opening on, and applies a purchase from a pop-up
// (the switch of every pop-up to its second offer, the bought icon hidden). One per regular level scene,
// published in `Instance`.
//
// The lists are parallel: entry i of popUpName, popUpIconName, popUp, popUpIcon, buttonTimeBool, buttonTime,
// buttonTimeText and tPI.time belong to pop-up i. The saved keys are named by the scene; each is an int 1
// whose presence is what counts.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"
#include "screens/TimePopupIcon.h"

class Button;
class PopUp;
class Text;

class PopUpController : public Component {
public:
    static inline Published<PopUpController> Instance;

    // "{0:00}:{1:00}:{2:00}" of `t` seconds as hours, minutes and seconds, each floored; a time below zero
    // (the frame a countdown runs out) reads "00:00:00".
    static std::string CountdownText(double t);

    // The play time and the countdowns add up one frame time after another for hours: kept in double, so
    // that they stay on the clock (a float countdown of 4 hours drifts 14 s in its first hour of 60 Hz
    // frames, and 20 minutes of play would read 1199.6 s).
    double playtime = 0.0;                   // seconds of play on this level screen
    std::vector<std::string> popUpName;      // saved per pop-up once it has opened by itself
    std::vector<std::string> popUpIconName;  // saved per icon once its product has been bought
    std::vector<PopUp*> popUp;
    std::vector<Button*> popUpIcon;
    float startPopUpMinutes = 10.0f;
    std::vector<std::string> buttonTimeBool;  // saved per icon once its countdown has started
    std::vector<double> buttonTime;           // seconds left on each countdown
    std::vector<Text*> buttonTimeText;
    TimePopupIcon tPI;

    // A purchase from pop-up `iconIndex` has completed: marks its icon bought and, for any icon but the
    // first, switches every pop-up to its second offer and hides the icon (the fourth icon takes the
    // third's place when the third goes).
    void SetPositionIcon(int iconIndex);
    // Ad removal was bought elsewhere: every icon counts as bought, and the offers switch as after a
    // purchase from the second icon.
    void NoAdsPurchased();
    // Opens pop-up `popUpIndex` again (its icon's control).
    void OpenPopUp(int popUpIndex);

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitReferences(SceneRefVisitor& v) override;

private:
    // How many pop-ups the lists describe together: the shortest list's length (one error line when the
    // lists differ, so that no step reads past the end of one of them).
    size_t Count();
    void OpenDuePopUps();
    void RunCountdowns();
    // A later level screen shows what earlier ones left: the icons the pop-ups were closed into (a bought
    // one stays hidden, as it was hidden when bought) and the second offers once they have been switched.
    void RestoreIcons();
    void MoveIconInto(int from, int to, float duration);

    bool mismatchReported_ = false;
};
