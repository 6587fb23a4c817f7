// BlockFlash.cpp -- the flash: up to full in half its time and back down, as one yoyo tween.
#include "level/BlockFlash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

void BlockFlash::Start(GameObject& piece) {
    BlockFlash* flash = piece.GetComponent<BlockFlash>();
    if (!flash) flash = piece.AddComponent<BlockFlash>();
    TweenEngine::Current().Kill(flash);
    flash->amount = 0.0f;
    Tweens::To<float>(
        flash, [flash] { return flash->amount; }, [flash](const float& v) { flash->amount = v; }, 1.0f,
        0.5f * kSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo);
}
