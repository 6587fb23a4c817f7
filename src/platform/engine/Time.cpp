/*
 * Forwards each static call to the engine in Engine::current and stores nothing itself, so the
 * values follow whichever engine is current at the call.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

// Outside a running engine (plain unit tests of helpers) time stands still.
float Time::deltaTime() {
    return Engine::current ? Engine::current->deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    return Engine::current ? Engine::current->unscaledDeltaTime() : 0.0f;
}
double Time::time() {
    return Engine::current ? Engine::current->time() : 0.0;
}
double Time::unscaledTime() {
    return Engine::current ? Engine::current->unscaledTime() : 0.0;
}
// Falls back to 0.02, not zero, so helpers that divide by the step still work.
float Time::fixedDeltaTime() {
    return Engine::current ? Engine::current->fixedStep() : 0.02f;
}
uint64_t Time::frameCount() {
    return Engine::current ? Engine::current->frameCount() : 0;
}
float Time::timeScale() {
    return Engine::current ? Engine::current->timeScale() : 1.0f;
}
// Without an engine the new scale is dropped, and timeScale() goes on reading 1.
void Time::SetTimeScale(float scale) {
    if (Engine::current) Engine::current->SetTimeScale(scale);
}
