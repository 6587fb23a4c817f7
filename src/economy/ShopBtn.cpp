// ShopBtn.cpp -- a shop tab switched on and off.
#include "economy/ShopBtn.h"

#include "platform/PlatformServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"
#include "platform/engine/TweenEngine.h"
#include "platform/engine/Tweens.h"

void ShopBtn::Activate() {
    if (scroller) scroller->SetActive(true);
    if (btnImg) {
        ShowPicture(onSpr);
        Transform& t = btnImg->transform();
        if (!TweenEngine::Current().IsTweening(&t)) Tweens::PunchScale(t, glm::vec3(-0.12f), 0.25f, 2, 1.0f);
    }
    if (PlatformServices::current) PlatformServices::current->Haptics().Play(HapticPreset::SoftImpact);
}

void ShopBtn::Deactivate() {
    if (scroller) scroller->SetActive(false);
    if (btnImg) ShowPicture(offSpr);
}

// The selected and the unselected pictures carry opposite inks (white on the blue, slate on the pale one),
// so the caption changes with the picture or it would vanish into one of them.
void ShopBtn::ShowPicture(const std::string& sprite) {
    btnImg->SetSprite(sprite);
    const SpriteCatalogue* sprites = SpriteCatalogue::Installed();
    const SpriteEntry* entry = sprites ? sprites->Find(sprite) : nullptr;
    if (label && entry) label->SetColor(Ink::On(entry->fill * btnImg->color()));
}
