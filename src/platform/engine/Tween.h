// Tween.h -- one running tween: its target, duration, delay, ease, loops, pause state and completion action.
// Tweens are made by the creators in Tweens.h and owned by the TweenEngine; the setters chain:
//   Tweens::MoveLocalY(t, 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2).OnComplete(this, fn);
// A tween is an Object, so a caller that keeps one holds a Ref<Tween>, which reads null once it has ended.
#pragma once

#include <functional>

#include "platform/engine/Ease.h"
#include "platform/engine/Object.h"

enum class LoopType {
    Restart,  // every cycle plays from the start value to the end value
    Yoyo,     // cycles alternate forward and backward, the backward ones with the ease mirrored
};

class Tween final : public Object {
public:
    // Writes the tweened value for eased progress: 0 is the start value, 1 the end value (Back and Elastic
    // eases pass beyond both).
    using Writer = std::function<void(float eased)>;
    // Runs once, when the delay is over: reads the start value and returns the writer. An empty writer
    // writes nothing (a delay).
    using Starter = std::function<Writer()>;
    using Action = std::function<void()>;

    // Use TweenEngine::Add or the creators in Tweens.h. A null target makes a tween that only completion
    // or KillAll ends; a negative duration counts as 0.
    Tween(Object* target, float duration, Starter starter);

    // The curve for every cycle (OutQuad unless set).
    Tween& SetEase(Ease ease);
    // Seconds of game time to wait before the first cycle; the start value is read when it is over.
    // Ignored once the tween has started.
    Tween& SetDelay(float seconds);
    // Number of cycles, or -1 for endless; 1 unless set. An endless tween never completes by itself.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The action run once when the last cycle ends (or on Kill(true)); replaces any earlier one. The tween
    // engine outlives every scene, so the action is kept for `owner` (the component or object whose state
    // it touches) and held weakly: it never runs once the owner is destroyed, nor when the target is
    // destroyed first or the tween is killed without completion.
    Tween& OnComplete(Object* owner, Action action);

    // A paused tween keeps its place (and its delay) until Play.
    void Pause();
    void Play();
    // Ends the tween. With `complete`, it first jumps to its end value and runs its completion action; an
    // endless tween jumps to the end of a forward cycle.
    void Kill(bool complete = false);

    // False once it has completed or been killed (its Refs read null from then on).
    bool isActive() const { return !ended_; }
    // Active and not paused.
    bool isPlaying() const { return !ended_ && !paused_; }
    // The object it animates; null when it had none or the target is gone.
    Object* target() const { return target_.get(); }
    Ease ease() const { return ease_; }
    float duration() const { return static_cast<float>(duration_); }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    // Cycles finished so far.
    int completedLoops() const { return completedLoops_; }

private:
    friend class TweenEngine;

    // One frame of `dt` seconds; the tween is ended silently if its target has been destroyed.
    void Advance(double dt);
    bool TargetLost() const { return hasTarget_ && !target_; }
    void StartOnce();
    void WriteCycle(int cycle, double progress);
    // The value at the end of its last cycle, then the completion action.
    void Finish();
    void End();

    Ref<Object> target_;
    bool hasTarget_ = false;
    double duration_ = 0.0;
    double delayLeft_ = 0.0;
    double cycleTime_ = 0.0;  // seconds into the current cycle
    Starter starter_;
    Writer writer_;
    Action onComplete_;
    Ref<Object> completionOwner_;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int completedLoops_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool ended_ = false;
};
