// Tween.cpp -- the clock of one tween: delay, cycles, yoyo direction, completion and ending.
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {
// Frame times are floats summed in doubles: thirty frames of 1/60 s end a 0.5 s cycle, not thirty-one.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Tween::Tween(Object* target, float duration, Starter starter)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(duration > 0.0f ? duration : 0.0),
      starter_(std::move(starter)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delayLeft_ = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    assert((loops == -1 || loops >= 1) && "loops is a count of cycles or -1 for endless");
    loops_ = loops == -1 || loops >= 1 ? loops : 1;
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(Object* owner, Action action) {
    assert(owner && "a completion action needs the object it is kept for");
    completionOwner_ = owner;
    onComplete_ = std::move(action);
    return *this;
}

void Tween::Pause() {
    paused_ = true;
}

void Tween::Play() {
    paused_ = false;
}

void Tween::Kill(bool complete) {
    if (ended_) return;
    if (complete && !TargetLost()) {
        StartOnce();
        Finish();
    } else {
        End();
    }
}

void Tween::Advance(double dt) {
    if (ended_) return;
    if (TargetLost()) {
        End();
        return;
    }
    if (paused_) return;
    if (!started_ && delayLeft_ > 0.0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kTimeSlack) return;
        dt = delayLeft_ < 0.0 ? -delayLeft_ : 0.0;  // the rest of the frame goes to the first cycle
    }
    StartOnce();
    if (duration_ <= 0.0) {
        // A zero-length cycle ends as soon as it starts; an endless one writes its end once per frame.
        if (loops_ > 0) {
            Finish();
        } else {
            WriteCycle(completedLoops_, 1.0);
            ++completedLoops_;
        }
        return;
    }
    cycleTime_ += dt;
    const double cycles = std::floor((cycleTime_ + kTimeSlack) / duration_);
    if (cycles >= 1.0) {
        if (loops_ > 0 && completedLoops_ + cycles >= loops_) {
            Finish();
            return;
        }
        // A finite count is below loops_ here; an endless one wraps by an even number to keep its parity.
        completedLoops_ += static_cast<int>(std::fmod(cycles, double(1 << 20)));
        if (completedLoops_ > (1 << 30)) completedLoops_ -= 1 << 30;
        cycleTime_ = std::max(0.0, cycleTime_ - cycles * duration_);
    }
    WriteCycle(completedLoops_, cycleTime_ / duration_);
}

void Tween::StartOnce() {
    if (started_) return;
    started_ = true;
    delayLeft_ = 0.0;
    if (starter_) writer_ = starter_();
    starter_ = nullptr;
}

void Tween::WriteCycle(int cycle, double progress) {
    const bool backward = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
    const float t = static_cast<float>(backward ? 1.0 - progress : progress);
    if (writer_) writer_(EaseValue(ease_, t));
}

void Tween::Finish() {
    // An endless tween finishes at the end of a forward cycle.
    WriteCycle(loops_ > 0 ? loops_ - 1 : 0, 1.0);
    if (ended_) return;  // the writer killed it
    completedLoops_ = loops_ > 0 ? loops_ : completedLoops_;
    End();
    // Moved out first: the action may make or kill tweens, and it runs exactly once.
    Action action = std::move(onComplete_);
    onComplete_ = nullptr;
    if (action && completionOwner_) action();
}

void Tween::End() {
    ended_ = true;
    Invalidate();
}
