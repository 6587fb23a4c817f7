// Time.h -- game time as the frame loop advances it. Inside FixedUpdate, deltaTime is the fixed step.
// Game time stops with timeScale 0; unscaled values follow the host's frame time.
#pragma once

#include <cstdint>

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};
