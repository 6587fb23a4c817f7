// EventSystem.cpp -- UI ray casts and pointer dispatch in the input phase.
#include "platform/engine/EventSystem.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Selectable.h"

namespace {
// Enabled event systems in the order they were enabled; the first handles input.
std::vector<EventSystem*>& enabledSystems() {
    // Built on first use, so it exists for whichever system is enabled first. It holds plain
    // pointers, so a system must erase itself before it goes away.
    static std::vector<EventSystem*> systems;
    return systems;
}

// True when every enabled mask above the graphic contains the point.
bool InsideMasks(const Canvas::MaskShape* mask, glm::vec2 point) {
    // Walks from the innermost mask outwards and stops at the first one missed; a graphic under no
    // mask passes.
    for (; mask; mask = mask->outer.get())
        if (!RectTransform::Contains(mask->toScreen, mask->rect, point)) return false;
    return true;
}
}  // namespace

EventSystem::~EventSystem() {
    // Covers a system destroyed without being disabled first; erasing a pointer that is not in the
    // list does nothing.
    std::erase(enabledSystems(), this);
}

EventSystem* EventSystem::current() {
    return enabledSystems().empty() ? nullptr : enabledSystems().front();
}

void EventSystem::OnEnable() {
    auto& systems = enabledSystems();
    if (!systems.empty())
        Log::Warning("EventSystem '" + gameObject()->name +
                     "': another event system is already handling input");
    // Joins at the back even when another is active, so it takes over once those ahead of it are
    // erased.
    systems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(enabledSystems(), this);
    // Ends a press in progress at the last known point; false says the release is not over the
    // control, so it does not click.
    if (Selectable* s = pressed_.get()) s->OnPointerRelease(lastPoint_, false);
    pressed_.reset();
    wasHeld_ = false;
}

// ---- ray casts -------------------------------------------------------------------------------------

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(glm::vec2 point, int layerMask) {
    std::vector<RaycastResult> hits;
    const std::vector<Canvas::DrawItem> items = Canvas::DrawList();
    // The list is in drawing order, so walking it backwards puts the topmost graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget() || !Layers::Contains(layerMask, g->gameObject()->layer)) continue;
        if (!RectTransform::Contains(it->toScreen, it->rect, point) || !InsideMasks(it->masks.get(), point))
            continue;
        hits.push_back({g->gameObject(), g, it->canvas, it->canvas->effectiveSortingOrder()});
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(glm::vec2 point) {
    return !RaycastAll(point, Layers::MaskOf(Layers::kUI)).empty();
}

bool EventSystem::IsPointerOverUI() {
    return IsPointerOverUI(Input::mousePosition());
}

std::function<bool(glm::vec2)> EventSystem::PointerBlocker() {
    return [](glm::vec2 point) { return IsPointerOverUI(point); };
}

bool EventSystem::TryClick(Button* button, std::string& why) {
    if (!button) {
        why = "missing";
        return false;
    }
    return button->TryClick(why);
}

Selectable* EventSystem::ControlFor(GameObject* object) {
    // A press on a button's label climbs to the button. Disabled controls are passed over and the
    // climb goes on to the parent.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

Selectable* EventSystem::TopmostControl(glm::vec2 point) {
    const std::vector<RaycastResult> hits = RaycastAll(point);
    // Only the front hit counts: a graphic with no control at or above it blocks the controls
    // drawn beneath it.
    return hits.empty() ? nullptr : ControlFor(hits.front().gameObject);
}

// ---- pointer dispatch ------------------------------------------------------------------------------

void EventSystem::ProcessPointer() {
    if (current() != this || !isActiveAndEnabled() || !Engine::current) return;
    const InputState& input = Engine::current->input();
    const glm::vec2 point = input.pointer();
    const bool pressed = input.pressedThisFrame();
    const bool released = input.releasedThisFrame();
    // Both edges in one frame: after a hold, the finger lifted and came down again (release first);
    // otherwise it was a tap (press first).
    const bool releaseFirst = pressed && released && wasHeld_;
    if (releaseFirst) Release(point);
    if (pressed)
        Press(point);
    else if (pressed_ && (input.held() || released) && point != lastPoint_)
        Drag(point);  // a move in the frame of the release still reaches the slider
    // A tap within one frame gets its release here, right after its press. The second test ends a
    // press whose button reads up without a release edge.
    if ((released && !releaseFirst) || (pressed_ && !input.held())) Release(point);
    // In a tap's frame held() still reads true though the finger is already up, so a tap stores
    // false.
    wasHeld_ = (pressed && released) ? releaseFirst : input.held();
    lastPoint_ = point;
}

void EventSystem::Press(glm::vec2 point) {
    Selectable* control = TopmostControl(point);
    // A control that is not interactable still absorbs the press: nothing beneath it is tried.
    pressed_ = (control && control->IsInteractable()) ? control : nullptr;
    if (Selectable* s = pressed_.get()) s->OnPointerPress(point);
}

void EventSystem::Drag(glm::vec2 point) {
    Selectable* s = pressed_.get();
    // A control that stops being interactable during the press gets no more drags, but still gets
    // its release.
    if (s && s->IsInteractable()) s->OnPointerDrag(point);
}

void EventSystem::Release(glm::vec2 point) {
    Selectable* s = pressed_.get();
    // Cleared before the callback, so a listener that disables this event system does not cause a
    // second release through OnDisable.
    pressed_.reset();
    if (s) s->OnPointerRelease(point, TopmostControl(point) == s);
}
