// SidePanels.cpp -- the level screen's booster tutorial panel, whose button runs the close action the
// booster manager hands it, and the tutorial hand pointing at one booster button.
#include <glm/vec2.hpp>

#include "boosters/BoosterUI.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {
// The hand's finger points up from the top of its picture: the picture hangs below the button, a little to
// the right, with the fingertip just inside the button's lower edge.
constexpr glm::vec2 kHandBelowIcon{40.0f, -120.0f};
}  // namespace

void UIManager::ToggleBoosterTutoPanel(bool v, std::function<void()> closeTutorial,
                                       const std::string& sprite) {
    if (!boosterTutoPanelBtn) return;
    if (v) {
        // Added on every showing and never removed: the booster manager shows the panel once per scene.
        if (closeTutorial) boosterTutoPanelBtn->onClick.AddListener(this, std::move(closeTutorial));
        if (boosterTutoImg) boosterTutoImg->SetSprite(sprite);
    }
    boosterTutoPanelBtn->gameObject()->SetActive(v);
}

void UIManager::ToggleBoosterHand(bool v, int id) {
    if (!boosterHandImg) return;
    if (v) {
        BoosterUI* const* button = ListEntry(boosters, id, "the level screen's booster buttons");
        const Image* icon = button && *button ? (*button)->boosterIcon : nullptr;
        const RectTransform* at = icon ? icon->gameObject()->GetComponent<RectTransform>() : nullptr;
        RectTransform* hand = boosterHandImg->gameObject()->GetComponent<RectTransform>();
        if (at && hand) hand->SetCanvasPosition(at->canvasPosition() + kHandBelowIcon);
    }
    boosterHandImg->gameObject()->SetActive(v);
}
