// PopUp.h -- one timed offer pop-up of the level screen: a panel with a product to buy and a close control.
// Closed the first time, it flies into its icon (which from then on reopens it); closed later, it only
// shrinks away. A verified purchase from it shrinks it and tells the controller, which may switch every
// pop-up to its second offer. The controller (PopUpController) opens it.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;
class Text;

class PopUp : public Component {
public:
    // How long each grow, shrink and flight takes, in seconds.
    static constexpr float kAnimationTime = 1.0f;

    // ---- Scene references ----
    Button* claim = nullptr;
    Image* popUpImage = nullptr;
    Image* popUpTextImage = nullptr;
    Text* popUpText = nullptr;
    Text* popUpText2 = nullptr;
    Button* exit = nullptr;
    GameObject* icon = nullptr;  // the icon this pop-up flies into

    // ---- Scene values ----
    int iconIndex = 0;
    glm::vec3 startPosition{0.0f};  // the panel's resting place on its canvas, restored after a flight
    std::string popUpSecondSprite;
    std::string iapID, iapIDTwo;
    // The product Claim buys: the first offer's until the switch to the second; the builder starts it at
    // `iapID`, so a claim never asks the store for an empty id.
    std::string currentID;

    // Leaves the shrink-and-report as the next verified purchase's action, then buys `currentID`.
    void Claim();
    // The close control: into the icon the first time (saved per panel), a plain shrink afterwards.
    void Exit();

    // Opened automatically: remembers `icon`, grows from nothing.
    void SetScalePopUp(GameObject* flyInto);
    // Reopened from its icon: shown and grown from nothing.
    void SetScalePopUpOne();
    // After a verified purchase: back to the first offer's id, shrunk away, then the controller is told.
    void SetScalePopUpComplete();
    // Shrunk away and hidden.
    void SetScalePopUpCompleteExit();
    // Flies into `flyInto` while shrinking, then shows it and rests hidden at `startPosition`.
    void SetScalePopUpToIcon(GameObject* flyInto);
    // The second offer: its product, its picture and its text.
    void AssignSecondImage();

    // The saved key of the first close: the panel's object name followed by `iconIndex`.
    std::string ExitKey() const;
    // True while a shrink or a flight is under way: the panel takes no further close or claim then.
    bool leaving() const { return leaving_; }

    void VisitReferences(SceneRefVisitor& v) override;

private:
    void GrowFromNothing();
    void Hide();

    bool leaving_ = false;
    std::string iconPath_;  // where `icon` is declared: the controller's icon of `iconIndex`
};
