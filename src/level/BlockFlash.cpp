// BlockFlash.cpp -- the flash: up to full in half its time and back down, as one yoyo tween.
#include "level/BlockFlash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Tweens.h"

void BlockFlash::Start(GameObject& piece) {
    BlockFlash* flash = piece.GetComponent<BlockFlash>();
    if (!flash) flash = piece.AddComponent<BlockFlash>();
    TweenEngine::Current().Kill(flash);
    flash->Set(0.0f);
    Tweens::To<float>(
        flash, [flash] { return flash->amount_; }, [flash](const float& v) { flash->Set(v); }, 1.0f,
        0.5f * kSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo);
}

void BlockFlash::Set(float amount) {
    amount_ = amount;
    if (PieceLook* look = GetComponent<PieceLook>()) look->flash = kStrength * amount;
}
