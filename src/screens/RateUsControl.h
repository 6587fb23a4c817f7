// RateUsControl.h -- the store-rating prompt's stars: one tap fills the stars up to the one tapped, reports
// the score, and half a second later closes the prompt, opening the app's store page for three stars or
// more. The component sits on a child of the prompt's root, which it destroys when it closes.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Image;

class RateUsControl : public Component {
public:
    // Seconds between the tap and the prompt closing.
    static constexpr float kCloseDelay = 0.5f;

    // The prompt's stars, "star0" to "star4" under the card that holds this control.
    static constexpr size_t kStars = 5;

    // "market://details?id=" + `packageIdentifier`.
    static std::string StorePageLink(const std::string& packageIdentifier);

    // The star at `count` (0 for the first, 4 for the fifth) was tapped; later taps are ignored.
    void StarButton(int count);
    // Closes the prompt at once, without a report.
    void LaterButton();

    // ---- Scene references and state ----
    std::vector<Image*> buttons;  // the five star buttons, left to right
    std::string starSprite;       // the filled star
    bool given = false;           // a star was tapped
    bool send = false;            // three stars or more: open the store page when closing

    void VisitReferences(SceneRefVisitor& v) override;

private:
    Routine Close();
    void FillStars(int count);
    // The prompt's root: the parent of this component's object (the object itself when it has none).
    GameObject* PromptRoot() const;
};
