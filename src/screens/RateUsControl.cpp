// RateUsControl.cpp -- the rating prompt's star and later handlers and its closing sequence.
#include "screens/RateUsControl.h"

#include <fmt/format.h>

#include "economy/OrvelEvent.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"

namespace {
// Three stars or more send the player to the store: the third star is index 2.
constexpr int kLowestSentScore = 2;
}  // namespace

std::string RateUsControl::StorePageLink(const std::string& packageIdentifier) {
    return "market://details?id=" + packageIdentifier;
}

void RateUsControl::StarButton(int count) {
    if (given) return;
    given = true;
    send = count >= kLowestSentScore;
    FillStars(count);
    StartCoroutine(Close());
    if (OrvelEvent::Instance) OrvelEvent::Instance->AndroidRateUs(count);
}

void RateUsControl::LaterButton() {
    Object::Destroy(PromptRoot());
}

// The star list comes from the scene: a tap past its end fills what exists and says so once.
void RateUsControl::FillStars(int count) {
    if (count >= static_cast<int>(buttons.size()))
        Log::Warning(
            fmt::format("RateUsControl: star {} is past the {} star buttons; filling those there are", count,
                        buttons.size()));
    for (int i = 0; i <= count && i < static_cast<int>(buttons.size()); ++i)
        if (Image* star = buttons[static_cast<size_t>(i)]) star->SetSprite(starSprite);
}

Routine RateUsControl::Close() {
    co_await WaitForSeconds(kCloseDelay);
    if (send) {
        const std::string id = PlatformServices::current
                                   ? PlatformServices::current->Settings().PackageIdentifier()
                                   : std::string();
        Application::OpenURL(StorePageLink(id));
    }
    Object::Destroy(PromptRoot());
}

GameObject* RateUsControl::PromptRoot() const {
    Transform* parent = gameObject()->transform().parent();
    return parent ? parent->gameObject() : gameObject();
}

void RateUsControl::VisitReferences(SceneRefVisitor& v) {
    v.List("buttons", buttons, SceneRefs::Numbered("star{}", kStars), {.underOwner = true});
}
