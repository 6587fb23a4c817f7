// TweenEngine.h -- owns the running tweens of one Engine and advances them once per frame, after Update and
// the timed sequences, by the frame's game time. Tweens advance in creation order.
//
// Safe from inside any tween callback: creating tweens (they first advance in the next Advance, so a chain
// of zero-length tweens moves one link per frame), killing tweens (a killed tween is skipped at once and
// freed at the end of an Advance, never while the list is being walked).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Tween.h"

class TweenEngine {
public:
    TweenEngine() = default;
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The tween engine of the running Engine (Engine::current must exist).
    static TweenEngine& Current();

    // Takes a new tween of `target` (see Tween's constructor); the reference stays valid at least until the
    // next Advance after the tween ends.
    Tween& Add(Object* target, float duration, Tween::Starter starter);

    // One frame: every tween that existed when the call began moves on by `deltaTime` seconds.
    void Advance(float deltaTime);

    // True while a tween of `target` is active (a paused one counts unless `onlyPlaying`).
    bool IsTweening(const Object* target, bool onlyPlaying = false) const;
    // Ends every tween of `target`; returns how many. Without `complete` no completion action runs; with
    // it each jumps to its end value and runs its action. Tweens made by those actions are not killed.
    int Kill(const Object* target, bool complete = false);
    // As Kill, for every tween.
    int KillAll(bool complete = false);

    // Active tweens.
    size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::unique_ptr<Tween>> tweens_;
    int advancing_ = 0;
};
