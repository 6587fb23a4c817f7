// ScreenshotWords.cpp -- screenshot, expect png ... drawn, expect png ... piece.
#include "app/ScreenshotWords.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

#include "app/DesktopHost.h"
#include "app/LevelWords.h"
#include "app/OverlayHost.h"
#include "app/ScenarioRunner.h"
#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"
#include "render/Screenshot.h"

namespace {

// A drawn frame has far more colours than this (gradients, anti-aliased edges); a blank one has one.
constexpr size_t kMinimumColours = 16;
// Lighting scales a face's colour between its shade and its highlight.
constexpr float kDarkestLit = 0.45f, kBrightestLit = 1.15f;
constexpr float kChannelTolerance = 0.1f;

// The screen point of a cell centre that the camera sees on the piece itself: a leading cell carries the
// piece's arrow and marks, drawn in another tone, so the other cells come first.
std::optional<glm::vec2> FacePoint(const Camera& camera, GameObject& piece) {
    const PieceLook* look = piece.GetComponent<PieceLook>();
    if (!look) return std::nullopt;
    const auto leading = [&piece](const glm::vec3& cell) {
        for (const Transform* ray : piece.transform().children())
            if (glm::length(ray->localPosition() - cell) < 0.6f) return true;
        return false;
    };
    for (bool leadingCells : {false, true}) {
        for (const glm::vec3& cell : look->cells) {
            if (leading(cell) != leadingCells) continue;
            if (auto point = LevelWords::CellOnScreen(camera, piece, cell)) return point;
        }
    }
    return std::nullopt;
}

// `seen` is `colour` scaled by some light level in the lit range, within the tolerance per channel.
bool LitColourMatches(glm::vec3 seen, glm::vec3 colour, float& light) {
    const float norm = glm::dot(colour, colour);
    light = norm > 0 ? glm::dot(seen, colour) / norm : 0.0f;
    if (light < kDarkestLit || light > kBrightestLit) return false;
    const glm::vec3 off = glm::abs(seen - glm::min(colour * light, glm::vec3(1.0f)));
    return off.x <= kChannelTolerance && off.y <= kChannelTolerance && off.z <= kChannelTolerance;
}

bool ExpectPiece(const Screenshot& shot, const std::string& slotWord, std::string& failure) {
    int slot = 0;
    if (!ScenarioRunner::ParseWhole(slotWord, slot))
        return failure = "the slot must be a whole number", false;
    if (shot.width != Screen::width() || shot.height != Screen::height())
        return failure = "the image is not of the current screen", false;
    GameObject* piece = LevelWords::PieceInSlot(slot, failure);
    const Camera* camera = Camera::main();
    if (!piece) return false;
    if (!camera) return failure = "no camera in this scene", false;
    const auto point = FacePoint(*camera, *piece);
    if (!point) return failure = fmt::format("no side of piece {} is in view", slot), false;
    const glm::vec3 seen = shot.At(static_cast<int>(point->x), static_cast<int>(point->y));
    const glm::vec3 colour = glm::vec3(piece->GetComponent<PieceLook>()->colour);
    float light = 0.0f;
    if (LitColourMatches(seen, colour, light)) return true;
    failure = fmt::format(
        "at {:.0f},{:.0f} the image shows ({:.2f} {:.2f} {:.2f}), not piece {} in ({:.2f} {:.2f} "
        "{:.2f}) lit (light {:.2f})",
        point->x, point->y, seen.r, seen.g, seen.b, slot, colour.r, colour.g, colour.b, light);
    return false;
}

bool ExpectPng(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() < 2 || (a[1] == "drawn" && a.size() != 2) || (a[1] == "piece" && a.size() != 3) ||
        (a[1] != "drawn" && a[1] != "piece"))
        return failure = "usage: expect png FILE drawn | expect png FILE piece N", false;
    Screenshot shot;
    if (!Screenshot::ReadPng(a[0], shot)) return failure = fmt::format("cannot read {}", a[0]), false;
    if (a[1] == "piece") return ExpectPiece(shot, a[2], failure);
    const size_t colours = shot.DistinctColours(kMinimumColours);
    if (colours >= kMinimumColours) return true;
    return failure = fmt::format("{} is blank ({} colours)", a[0], colours), false;
}

// The window's overlays, as a person at the window would bring them up.
bool Overlays(DesktopHost& host, const ScenarioRunner::Args& a, std::string& failure) {
    const char* usage =
        "usage: overlays on | overlays off | overlays developer | overlays rewarded PLACEMENT | overlays "
        "interstitial "
        "SOURCE | overlays skip | overlays wait SECONDS | overlays close";
    if (a.size() == 1 && a[0] == "on") {
        host.EnableOverlays();
        if (!host.overlays()) return failure = "no platform services: no overlays", false;
        return true;
    }
    if (a.size() == 1 && a[0] == "off") {
        host.DisableOverlays();
        return true;
    }
    OverlayHost* overlays = host.overlays();
    if (!overlays) return failure = "overlays are not on (overlays on)", false;
    if (a.size() == 1 && a[0] == "developer") {
        if (!overlays->ToggleDeveloperWindow())
            return failure = "the developer window needs developer mode", false;
        return true;
    }
    if (a.size() == 2 && a[0] == "rewarded") {
        // The developer window's own show button: a source no game screen uses.
        if (!PlatformServices::current) return failure = "no platform services", false;
        PlatformServices::current->Ads().ShowRewarded(0, -1, a[1]);
        return true;
    }
    int source = 0;
    if (a.size() == 2 && a[0] == "interstitial" && ScenarioRunner::ParseWhole(a[1], source)) {
        if (!PlatformServices::current) return failure = "no platform services", false;
        PlatformServices::current->Ads().ShowInterstitial(source);
        return true;
    }
    // The video panel's own skip button, as a person would press it.
    if (a.size() == 1 && a[0] == "skip") {
        if (overlays->services().panel() != ServiceOverlay::Panel::Rewarded)
            return failure = "no rewarded video is open", false;
        overlays->services().Skip();
        return true;
    }
    // Time passing on the overlays' own clock (the window loop runs it; a script's waits do not).
    double seconds = 0.0;
    if (a.size() == 2 && a[0] == "wait" && ScenarioRunner::ParseNumber(a[1], seconds) && seconds >= 0.0) {
        overlays->Update(static_cast<float>(seconds));
        return true;
    }
    // The interstitial's own close button, once its countdown lets a person press it.
    if (a.size() == 1 && a[0] == "close") {
        if (!overlays->services().CanClose())
            return failure = "no interstitial is open, or its countdown is still running", false;
        overlays->services().Close();
        return true;
    }
    return failure = usage, false;
}

}  // namespace

void ScreenshotWords::Register(ScenarioRunner& runner, DesktopHost& host) {
    runner.AddWord("screenshot", [&host](const ScenarioRunner::Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: screenshot FILE", false;
        host.PumpEvents();
        host.Draw(false);
        if (!host.Capture().WritePng(a[0])) return failure = fmt::format("cannot write {}", a[0]), false;
        return true;
    });
    runner.AddWord("expect png", ExpectPng);
    runner.AddWord("overlays", [&host](const ScenarioRunner::Args& a, std::string& failure) {
        return Overlays(host, a, failure);
    });
}
