// Tweens.cpp -- the transform, punch and delay creators. Each writer holds its transform by pointer: the
// tween is the transform's own (its target), so the engine ends it before the pointer could dangle.
#include "platform/engine/Tweens.h"

#include <cmath>
#include <numbers>

namespace Tweens {

namespace {

// A tween of `target` from what `get` reads at the start to `to`, written through `set`.
template <class T, class Get, class Set>
Tween& Make(Object* target, float duration, Get get, Set set, const T& to) {
    // The getter, setter and end value are captured by copy because this starter runs after Make
    // has returned: once the delay is over, or from Kill(true).
    return TweenEngine::Current().Add(target, duration, [get, set, to]() {
        // Read once, so every later cycle replays from the same start value. From 0 to 2, progress
        // 0.25 writes 0 * 0.75 + 2 * 0.25 = 0.5.
        const T from = get();
        return Tween::Writer([set, from, to](float p) { set(Interpolate(from, to, p)); });
    });
}

template <int Axis>
Tween& MoveLocalAxis(Transform& transform, float to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->localPosition()[Axis]; },
        [t](float v) {
            // The position is read afresh on each write, so changes made to the other two
            // coordinates since the last frame survive.
            glm::vec3 p = t->localPosition();
            p[Axis] = v;
            t->SetLocalPosition(p);
        },
        to);
}

// The punch's offset factor at progress p: `vibrato` full swings under a linearly falling envelope, the
// swings past the start scaled by `elasticity`. Zero at both ends.
float PunchShape(float p, int vibrato, float elasticity) {
    // With vibrato 1 and elasticity 0.5, p = 0.25 gives a wave of 1 and a result of 0.75; p = 0.75
    // gives a wave of -1 and a result of 0.25 * -0.5 = -0.125.
    const float wave = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * p);
    return (1.0f - p) * (wave < 0.0f ? wave * elasticity : wave);
}

}  // namespace

glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float p) {
    // The end points are returned untouched, since slerp and normalising could round them.
    // Progress outside 0..1 still goes through slerp.
    if (p == 0.0f) return from;
    if (p == 1.0f) return to;
    return glm::normalize(glm::slerp(from, to, p));  // glm's slerp takes the shorter arc
}

Tween& Move(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to);
}

Tween& MoveLocal(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->localPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); },
        to);
}

Tween& MoveLocalX(Transform& transform, float to, float duration) {
    return MoveLocalAxis<0>(transform, to, duration);
}
Tween& MoveLocalY(Transform& transform, float to, float duration) {
    return MoveLocalAxis<1>(transform, to, duration);
}
Tween& MoveLocalZ(Transform& transform, float to, float duration) {
    return MoveLocalAxis<2>(transform, to, duration);
}

Tween& Scale(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to);
}

Tween& Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

Tween& Rotate(Transform& transform, const glm::quat& to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to);
}

// The angles become one rotation before the tween is made, so from no rotation a 270 degree turn
// plays as 90 degrees the other way. RotateBy keeps the full amount.
Tween& Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return Rotate(transform, Transform::EulerToQuat(eulerDegrees), duration);
}

Tween& RotateLocal(Transform& transform, const glm::quat& to, float duration) {
    Transform* t = &transform;
    return Make(
        t, duration, [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); },
        to);
}

Tween& RotateLocal(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return RotateLocal(transform, Transform::EulerToQuat(eulerDegrees), duration);
}

// Add is called directly because Make would blend two rotations the shorter way, and a full 360
// degree turn would then not move at all.
Tween& RotateBy(Transform& transform, const glm::vec3& axis, float degrees, float duration, Space space) {
    Transform* t = &transform;
    // Tested before normalising, which would divide by zero for a null axis. The fallback axis
    // never reaches a writer.
    const bool usable = glm::length(axis) > 1e-6f;
    const glm::vec3 unit = usable ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    return TweenEngine::Current().Add(t, duration, [t, unit, degrees, space, usable]() -> Tween::Writer {
        // The tween still runs its full duration and its completion action; it just writes
        // nothing.
        if (!usable) return nullptr;  // no axis, no turn, as Transform::Rotate
        const glm::quat start = space == Space::World ? t->rotation() : t->localRotation();
        return [t, unit, degrees, space, start](float p) {
            // The turn is computed from the start rotation each time, so frame errors do not add
            // up: 720 degrees at p = 0.25 is a turn of 180.
            const glm::quat turn = glm::angleAxis(glm::radians(degrees * p), unit);
            // A quaternion product applies its right factor first, so the turn stands on the left
            // for fixed world axes and on the right for the object's own axes.
            if (space == Space::World)
                t->SetRotation(turn * start);
            else
                t->SetLocalRotation(start * turn);
        };
    });
}

Tween& PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                  float elasticity) {
    Transform* t = &transform;
    // Zero swings would make the sine flat and a negative count would reverse the first swing, so
    // at least one is used.
    const int swings = vibrato < 1 ? 1 : vibrato;
    const float give = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    Tween& tween = TweenEngine::Current().Add(t, duration, [t, punch, swings, give]() {
        const glm::vec3 start = t->localScale();
        return Tween::Writer([t, punch, swings, give, start](float p) {
            t->SetLocalScale(start + punch * PunchShape(p, swings, give));
        });
    });
    // Another ease would bunch the swings together in time; a caller can still replace it by
    // chaining SetEase.
    return tween.SetEase(Ease::Linear);
}

// The seconds are the tween's duration, not its delay, so a chained SetDelay adds to them.
Tween& Delay(Object* owner, float seconds) {
    return TweenEngine::Current().Add(owner, seconds, nullptr);
}

}  // namespace Tweens
