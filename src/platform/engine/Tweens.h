// Tweens.h -- the creators of the usual tweens, each added to the running engine's TweenEngine and returned
// for chaining:
//   Tweens::Move(piece.transform(), end, 1.0f).SetEase(Ease::Linear).OnComplete(this, [this] {...});
// Every creator names its target first: the tween dies with it (killed silently, no completion) and
// TweenEngine::Kill(target) finds it. Start values are read when the delay is over, not at creation.
// Durations are seconds of game time.
#pragma once

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TweenEngine.h"

namespace Tweens {

// The blend of two values at eased progress p (exact at 0 and 1; p may leave 0..1 for Back and Elastic).
template <class T>
T Interpolate(const T& from, const T& to, float p) {
    return from * (1.0f - p) + to * p;
}
// Rotations take the shorter way round.
glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float p);

// ---- transforms --------------------------------------------------------------------------------------

// World position to `to`.
Tween& Move(Transform& transform, const glm::vec3& to, float duration);
// Local position (in the parent's space) to `to`.
Tween& MoveLocal(Transform& transform, const glm::vec3& to, float duration);
// One local coordinate to `to`; the other two stay free for other code or tweens.
Tween& MoveLocalX(Transform& transform, float to, float duration);
Tween& MoveLocalY(Transform& transform, float to, float duration);
Tween& MoveLocalZ(Transform& transform, float to, float duration);
// Local scale to `to`, or to the same factor on every axis.
Tween& Scale(Transform& transform, const glm::vec3& to, float duration);
Tween& Scale(Transform& transform, float to, float duration);
// World rotation to `to` (or to Euler angles in degrees, the transform's own convention), the shorter way.
Tween& Rotate(Transform& transform, const glm::quat& to, float duration);
Tween& Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
// Local rotation, the same way.
Tween& RotateLocal(Transform& transform, const glm::quat& to, float duration);
Tween& RotateLocal(Transform& transform, const glm::vec3& eulerDegrees, float duration);
// Turns by `degrees` (any amount, several turns included) about `axis`, given in world or local axes,
// starting from the rotation the transform has when the tween starts.
Tween& RotateBy(Transform& transform, const glm::vec3& axis, float degrees, float duration,
                Space space = Space::World);
// Shakes the local scale by `punch` and back: `vibrato` swings, each smaller, ending exactly at the start
// scale; `elasticity` 0..1 is how far a swing goes past the start the other way (0: never, 1: as far).
// Linear ease unless set, since the swings carry their own shape.
Tween& PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);

// ---- values ------------------------------------------------------------------------------------------

// Any value from what `getter` reads at the start to `to`, written through `setter`. `owner` is the
// target: the object whose state the setter changes (a destroyed owner ends the tween before the setter
// could reach it). T is a float, a glm vector or glm::quat.
template <class T>
Tween& To(Object* owner, std::type_identity_t<std::function<T()>> getter,
          std::type_identity_t<std::function<void(const T&)>> setter, const T& to, float duration) {
    return TweenEngine::Current().Add(owner, duration, [getter = std::move(getter), setter, to]() {
        const T from = getter();
        return Tween::Writer([setter, from, to](float p) { setter(Interpolate(from, to, p)); });
    });
}

// Anything with a colour that has an alpha channel: `color()` and `SetColor(colour)` (images, texts).
template <class G>
concept AlphaColored = std::derived_from<G, Object> && requires(G& g) {
    { g.color().a } -> std::convertible_to<float>;
    g.SetColor(g.color());
};

// The alpha of `graphic`'s colour to `to`; its other channels stay free.
template <AlphaColored G>
Tween& Fade(G& graphic, float to, float duration) {
    G* g = &graphic;
    return To<float>(
        g, [g] { return static_cast<float>(g->color().a); },
        [g](const float& a) {
            auto c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        to, duration);
}

// Waits `seconds` and then runs its completion action; dies with `owner` like any tween.
Tween& Delay(Object* owner, float seconds);

}  // namespace Tweens
