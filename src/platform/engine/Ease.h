// Ease.h -- the easing curves of tweens: each maps play progress t in 0..1 to eased progress.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween always lands on its end value;
// Back and Elastic overshoot in between.
#pragma once

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The number of curves; Ease values run from 0 to kEaseCount - 1.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress at `t`; t is clamped to 0..1.
float EaseValue(Ease ease, float t);

// The curve's name as written above ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);
