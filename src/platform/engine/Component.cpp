/*
 * Passes enable changes and coroutine requests on to the current engine; without one, the flag is
 * still stored, stops do nothing and a start returns 0.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

Component::~Component() = default;

Transform& Component::transform() const {
    // owner_ is used unchecked, so the component must already be attached to an object.
    return owner_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // A component queued for destruction still stores the flag, but the engine is not told.
    if (Engine::current && owner_ && !destroyQueued_) Engine::current->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!Engine::current || !owner_) return 0;
    // enabled_ is not checked here, so a disabled component on an active object can still host a
    // coroutine.
    if (!owner_->activeInHierarchy() || destroyQueued_) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner_->name +
                     "' is inactive");
        return 0;
    }
    return Engine::current->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (Engine::current) Engine::current->routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (Engine::current) Engine::current->routines().StopAll(this);
}
