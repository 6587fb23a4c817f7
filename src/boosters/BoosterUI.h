// BoosterUI.h -- one button of the level screen's booster row: its icon (or the lock while locked), the
// cooldown fill over it, the coin price shown once the free stock is empty, the free-stock counter and the
// unlock level of a locked booster. The booster manager drives it; it holds no rules of its own.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class Button;
class GameObject;
class Image;
class Text;

class BoosterUI : public Component {
public:
    // Locked below level `lvl`: "Lv. <lvl>" shown, the icon replaced by `lockSpr`, the button switched off.
    void LockBooster(int lvl, const std::string& lockSpr);
    // Unlocked: the button shows `s` and can be clicked.
    void UnlockBooster(const std::string& s);
    // The free stock: a counter while above 0, the price once it is empty. Ignored while locked.
    void SetCount(int v);
    // The button's interactivity, while not locked.
    void ToggleBooster(bool v);

    // ---- Scene references ----
    Button* boosterBtn = nullptr;   // its image shows the booster's icon
    Image* boosterIcon = nullptr;   // the picture that the lock replaces while locked
    Image* boosterTimer = nullptr;  // cooldown indicator: fill 1 at the start of a cooldown, falling to 0
    GameObject* pricePanel = nullptr;
    Text* boosterPrice = nullptr;
    GameObject* counterObj = nullptr;
    Text* countText = nullptr;
    GameObject* lvlObj = nullptr;
    Text* lvlText = nullptr;

    bool isLocked = false;

    // The button and its image are this object's own; the rest are found under it.
    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    // Takes the button and its image from this object when they are not set yet: the row is built hidden, so
    // the manager may drive a button whose Awake has not run.
    void FindOwnParts();
};
