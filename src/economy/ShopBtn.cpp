// ShopBtn.cpp -- a shop tab switched on and off.
#include "economy/ShopBtn.h"

#include "platform/PlatformServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/TweenEngine.h"
#include "platform/engine/Tweens.h"

void ShopBtn::Activate() {
    if (scroller) scroller->SetActive(true);
    if (btnImg) {
        btnImg->SetSprite(onSpr);
        Transform& t = btnImg->transform();
        if (!TweenEngine::Current().IsTweening(&t)) Tweens::PunchScale(t, glm::vec3(-0.12f), 0.25f, 2, 1.0f);
    }
    if (PlatformServices::current) PlatformServices::current->Haptics().Play(HapticPreset::SoftImpact);
}

void ShopBtn::Deactivate() {
    if (scroller) scroller->SetActive(false);
    if (btnImg) btnImg->SetSprite(offSpr);
}
