// PopUp.cpp -- an offer pop-up's animations, its close into the icon and its claim through the purchases.
#include "screens/PopUp.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/TweenEngine.h"
#include "platform/engine/Tweens.h"
#include "screens/PopUpController.h"

// Opens, closes and sells from one pop-up panel, with leaving_ as the gate between these steps.
// Opening clears the gate and scales the panel up from zero; the three closing routes raise it and
// shrink the panel, and Hide() lowers it again when the shrink ends. Claim() and Exit() do nothing
// while it is up. A purchase started by Claim() comes back through purchaseSuccess to
// SetScalePopUpComplete(), which reports to PopUpController once the panel has shrunk.
void PopUp::Claim() {
    if (leaving_) return;
    IAPManager* iap = IAPManager::Instance;
    if (!iap) return;
    if (currentID.empty()) {
        Log::Error(fmt::format("Pop-up {} has no product to buy; nothing bought", gameObject()->name));
        return;
    }
    // The action stays behind when this purchase fails; a later purchase made elsewhere (the panel closed by
    // then) must not count as bought from here.
    iap->purchaseSuccess = BindWeak(this, [this] {
        if (gameObject()->activeSelf()) SetScalePopUpComplete();
    });
    iap->OnPurchaseClicked(currentID);
}

void PopUp::Exit() {
    if (leaving_) return;
    const IntKey closedOnce = SavedKeys::PopUpFlag(ExitKey());
    if (closedOnce.Has()) {
        SetScalePopUpCompleteExit();
        return;
    }
    // Saved before the flight starts, so a scene left midway still counts as closed;
    // PopUpController::RestoreIcons() reads the same key to decide whether the icon shows.
    closedOnce.Set(1);
    SetScalePopUpToIcon(icon);
}

std::string PopUp::ExitKey() const {
    return SavedKeys::PopUpClosedIntoIcon(gameObject()->name, iconIndex).name();
}

// Leaves activation to the caller: OpenDuePopUps() activates the panel first, whereas
// SetScalePopUpOne() does it itself.
void PopUp::SetScalePopUp(GameObject* flyInto) {
    icon = flyInto;
    GrowFromNothing();
}

void PopUp::SetScalePopUpOne() {
    gameObject()->SetActive(true);
    GrowFromNothing();
}

void PopUp::GrowFromNothing() {
    leaving_ = false;
    // A shrink still running here would fight the growth, and its completion would hide the panel
    // just reopened.
    TweenEngine::Current().Kill(&transform());
    transform().SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(transform(), 1.0f, kAnimationTime);
}

void PopUp::SetScalePopUpComplete() {
    // This lasts for icon 0 only; for a later icon SetPositionIcon() calls AssignSecondImage() on
    // its panels, which puts iapIDTwo back.
    currentID = iapID;
    leaving_ = true;
    Tweens::Scale(transform(), 0.0f, kAnimationTime).OnComplete(this, [this] {
        if (PopUpController::Instance) PopUpController::Instance->SetPositionIcon(iconIndex);
        Hide();
    });
}

void PopUp::SetScalePopUpCompleteExit() {
    leaving_ = true;
    Tweens::Scale(transform(), 0.0f, kAnimationTime).OnComplete(this, [this] { Hide(); });
}

void PopUp::SetScalePopUpToIcon(GameObject* flyInto) {
    leaving_ = true;
    RectTransform* panel = GetComponent<RectTransform>();
    RectTransform* target = flyInto ? flyInto->GetComponent<RectTransform>() : nullptr;
    if (panel && target) {
        const glm::vec2 to = target->canvasPosition();
        Tweens::To<glm::vec2>(
            panel, [panel] { return panel->canvasPosition(); },
            [panel](const glm::vec2& at) { panel->SetCanvasPosition(at); }, to, kAnimationTime);
    }
    // Held weakly, since the icon may be destroyed before the flight ends.
    Ref<GameObject> shown(flyInto);
    // Takes as long as the flight, so both end together. The panel returns to startPosition here
    // because reopening only scales it.
    Tweens::Scale(transform(), 0.0f, kAnimationTime).OnComplete(this, [this, shown, panel] {
        if (shown) shown->SetActive(true);
        if (panel) panel->SetCanvasPosition({startPosition.x, startPosition.y});
        Hide();
    });
}

void PopUp::AssignSecondImage() {
    currentID = iapIDTwo;
    if (popUpImage) popUpImage->SetSprite(popUpSecondSprite);
    if (popUpText) popUpText->gameObject()->SetActive(false);
    if (popUpText2) popUpText2->gameObject()->SetActive(true);
}

void PopUp::Hide() {
    leaving_ = false;
    gameObject()->SetActive(false);
}

// The panel's parts lie under it (its buy and close controls named as on every offer card); its icon belongs
// to the controller's row of icons.
void PopUp::VisitReferences(SceneRefVisitor& v) {
    v.Ref("claim", claim, {.path = "buyBtn", .underOwner = true});
    v.Ref("popUpImage", popUpImage, {.underOwner = true});
    v.Ref("popUpTextImage", popUpTextImage, {.underOwner = true});
    v.Ref("popUpText", popUpText, {.underOwner = true});
    v.Ref("popUpText2", popUpText2, {.underOwner = true});
    v.Ref("exit", exit, {.path = "closeBtn", .underOwner = true});
    // An iconIndex of 2 gives popUpIcon2.
    iconPath_ = fmt::format("popUpIcon{}", iconIndex);
    v.Ref("icon", icon, {.path = iconPath_});
}
