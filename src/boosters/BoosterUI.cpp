// BoosterUI.cpp -- what one booster button shows: lock and level, icon, stock or price.
#include "boosters/BoosterUI.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"

namespace {
void Show(GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void BoosterUI::Awake() {
    FindOwnParts();
}

void BoosterUI::FindOwnParts() {
    if (!boosterBtn) boosterBtn = GetComponent<Button>();
    if (!boosterIcon) boosterIcon = GetComponent<Image>();
}

// The row holds one button per booster, each made the same way: its parts are found under the button itself.
void BoosterUI::VisitReferences(SceneRefVisitor& v) {
    constexpr RefOptions kOwn{.underOwner = true};
    v.Ref("boosterTimer", boosterTimer, kOwn);
    v.Ref("pricePanel", pricePanel, kOwn);
    v.Ref("boosterPrice", boosterPrice, {.path = "pricePanel/boosterPrice", .underOwner = true});
    v.Ref("counterObj", counterObj, kOwn);
    v.Ref("countText", countText, {.path = "counterObj/countText", .underOwner = true});
    v.Ref("lvlObj", lvlObj, kOwn);
    v.Ref("lvlText", lvlText, {.path = "lvlObj/lvlText", .underOwner = true});
}

void BoosterUI::LockBooster(int lvl, const std::string& lockSpr) {
    FindOwnParts();
    isLocked = true;
    if (lvlText) lvlText->SetText("Lv. " + std::to_string(lvl));
    if (boosterIcon) boosterIcon->SetSprite(lockSpr);
    Show(lvlObj, true);
    // A locked booster does nothing when clicked; it shows so and offers no touch that leads nowhere.
    if (boosterBtn) boosterBtn->SetInteractable(false);
}

void BoosterUI::UnlockBooster(const std::string& s) {
    FindOwnParts();
    if (Image* image = boosterBtn ? boosterBtn->gameObject()->GetComponent<Image>() : nullptr)
        image->SetSprite(s);
    isLocked = false;
    if (boosterBtn) boosterBtn->SetInteractable(true);
}

void BoosterUI::SetCount(int v) {
    if (isLocked) return;
    if (v <= 0) {
        Show(pricePanel, true);
        Show(counterObj, false);
        return;
    }
    Show(counterObj, true);
    if (countText) countText->SetText(std::to_string(v));
    Show(pricePanel, false);
}

void BoosterUI::ToggleBooster(bool v) {
    FindOwnParts();
    if (!isLocked && boosterBtn) boosterBtn->SetInteractable(v);
}
