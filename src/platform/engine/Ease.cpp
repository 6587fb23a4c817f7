// Ease.cpp -- the easing formulas. The In curves are the primitives; Out and InOut are built from them so
// that the three forms of a family can never disagree.
#include "platform/engine/Ease.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the customary overshoot, about 10 %
// Comes to about 2.595. The larger constant makes up for each half of InOutBack being scaled to
// half height.
constexpr float kInOutBack = kBack * 1.525f;

// Repeated multiplication for the small whole exponents used below; n = 0 would give 1.
float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// Four parabolas that meet at height 1, because n is d squared. At t = 1/d the first gives exactly
// 1; the second, centred on 1.5/d, gives 0.25 + 0.75 = 1 at both of its ends.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The In form of each family.
float In(Ease family, float t) {
    // Accepts only In values. Another value asserts, or in a build without asserts comes back as
    // plain t.
    switch (family) {
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::InQuad:
            return Pow(t, 2);
        case Ease::InCubic:
            return Pow(t, 3);
        case Ease::InQuart:
            return Pow(t, 4);
        case Ease::InQuint:
            return Pow(t, 5);
        case Ease::InExpo:
            // Gives 2^-10, about 0.001, at t = 0 rather than 0; EaseValue answers both ends
            // itself, so that offset never shows there.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::InBack:
            // Dips below zero first: t = 0.5 gives about -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::InElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        default:
            assert(false && "not an In curve");
            return t;
    }
}

// The In curve turned half a circle: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375.
float Out(Ease family, float t) {
    return 1.0f - In(family, 1.0f - t);
}

// Each half is the In curve at double speed and half height. InOutQuad gives 0.125 at 0.25 and
// 0.875 at 0.75, and the halves meet at 0.5.
float InOut(Ease family, float t) {
    return t < 0.5f ? In(family, 2.0f * t) / 2.0f : 1.0f - In(family, 2.0f - 2.0f * t) / 2.0f;
}

// InOutBack and InOutElastic use their own, gentler constants, as the usual curves do.
float InOutBack(float t) {
    constexpr float c = kInOutBack;
    if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
}

float InOutElastic(float t) {
    constexpr float c = 2.0f * kPi / 4.5f;
    // At t = 0.5 the angle is -pi/2, so s is -1 and both branches give 0.5.
    const float s = std::sin((20.0f * t - 11.125f) * c);
    if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f;
    return std::exp2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    // Each family is laid out In, Out, InOut from InSine on.
    const int index = static_cast<int>(ease);
    // A value outside the enum is treated as linear, which also keeps it out of the arithmetic
    // below.
    if (ease == Ease::Linear || index < 0 || index >= kEaseCount) return t;
    if (ease == Ease::InOutBack) return InOutBack(t);
    if (ease == Ease::InOutElastic) return InOutElastic(t);
    // OutQuad is 5, so form is (5 - 1) % 3 = 1 and family is 4, InQuad. A curve added out of this
    // order would break the decoding.
    const int form = (index - 1) % 3;
    const Ease family = static_cast<Ease>(index - form);
    if (form == 0) return In(family, t);
    if (form == 1) return Out(family, t);
    return InOut(family, t);
}

const char* EaseName(Ease ease) {
    // Must follow the enum's order, since the value is the index.
    static const char* const kNames[kEaseCount] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce"};
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[index] : "?";
}
