// TweenEngine.cpp -- the list of tweens: walked by index so that callbacks may add to it, compacted only
// outside a walk so that nothing it holds is freed while in use.
#include "platform/engine/TweenEngine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"

TweenEngine::~TweenEngine() {
    // Ends them first, so that no Ref to a tween resolves while the list is torn down.
    for (auto& tween : tweens_) tween->End();
}

TweenEngine& TweenEngine::Current() {
    assert(Engine::current && "tweens need a running engine");
    return Engine::current->tweens();
}

Tween& TweenEngine::Add(Object* target, float duration, Tween::Starter starter) {
    tweens_.push_back(std::make_unique<Tween>(target, duration, std::move(starter)));
    return *tweens_.back();
}

void TweenEngine::Advance(float deltaTime) {
    assert(advancing_ == 0 && "the tween engine is advanced once per frame, not from a tween callback");
    ++advancing_;
    const double dt = deltaTime > 0.0f ? deltaTime : 0.0;
    const size_t count = tweens_.size();  // tweens added by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) tweens_[i]->Advance(dt);
    --advancing_;
    Compact();
}

bool TweenEngine::IsTweening(const Object* target, bool onlyPlaying) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->isActive() && t->target() == target && (!onlyPlaying || t->isPlaying());
    });
}

int TweenEngine::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (!t.isActive() || t.target() != target) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!tweens_[i]->isActive()) continue;
        tweens_[i]->Kill(complete);
        ++killed;
    }
    return killed;
}

size_t TweenEngine::ActiveCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); });
}

void TweenEngine::Compact() {
    std::erase_if(tweens_, [](const auto& t) { return !t->isActive(); });
}
