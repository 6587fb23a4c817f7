// DebugHooks.cpp -- what the browser test reads from the running game, exported to the page's script: where
// the remaining pieces are on screen (the point a finger would tap, as the scenario runner's `tap` finds
// it), where a named UI element is, a label's text, a saved key, a remote setting and the scene's name.
// Read-only but for two calls the measurements use to reach a state, as the scenario runner's words do:
// opening a scene, and setting a saved number. Points are screen pixels of the canvas's drawing buffer, origin
// bottom-left.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/LevelWords.h"
#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "web/WebHost.h"

Engine* WebGameEngine();

namespace {

// The last answer, kept until the next call so the page can read it as a C string.
const char* AnswerText(std::string json) {
    static std::string text;
    text = std::move(json);
    return text.c_str();
}
const char* Answer(const nlohmann::json& value) {
    return AnswerText(value.dump());
}

}  // namespace

extern "C" {

// {"width", "height", "pieces": [{"slot", "x", "y", "colour"}]}: each remaining piece the camera sees, at a
// point where a tap reaches it first, with its own colour (0..1, unlit).
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_pieces() {
    nlohmann::json pieces = nlohmann::json::array();
    const Camera* camera = Camera::main();
    GameObject* root = LevelManager::Instance ? LevelManager::Instance->levelObjectParent : nullptr;
    if (camera && root) {
        const int slots = static_cast<int>(root->transform().children().size());
        for (int slot = 0; slot < slots; ++slot) {
            std::string failure;
            GameObject* piece = LevelWords::PieceInSlot(slot, failure);
            if (!piece || !piece->activeInHierarchy()) continue;
            const auto point = LevelWords::VisiblePoint(*camera, *piece);
            const PieceLook* look = piece->GetComponent<PieceLook>();
            if (!point || !look) continue;
            pieces.push_back({{"slot", slot},
                              {"x", point->x},
                              {"y", point->y},
                              {"colour", {look->colour.r, look->colour.g, look->colour.b}}});
        }
    }
    return Answer({{"width", Screen::width()}, {"height", Screen::height()}, {"pieces", pieces}});
}

// {"found", "visible", "x", "y", "width", "height"}: the centre and size of the named UI element's screen
// rect.
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_element(const char* name) {
    GameObject* object = GameObject::FindIncludingInactive(name);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return Answer({{"found", false}});
    const Rect screen = rect->screenRect();
    const glm::vec2 centre = screen.center();
    return Answer({{"found", true},
                   {"visible", object->activeInHierarchy()},
                   {"x", centre.x},
                   {"y", centre.y},
                   {"width", screen.width},
                   {"height", screen.height}});
}

// The named object's label text; "" when it has none.
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_text(const char* name) {
    GameObject* object = GameObject::FindIncludingInactive(name);
    const Text* label = object ? object->GetComponent<Text>() : nullptr;
    return Answer(label ? label->text() : std::string());
}

// A saved integer key, or `fallback` when it is absent (or the game has not booted).
EMSCRIPTEN_KEEPALIVE int hookle_debug_store_int(const char* key, int fallback) {
    Engine* engine = WebGameEngine();
    return engine ? engine->store().GetInt(key, fallback) : fallback;
}

// Sets a saved integer key (the level a scene opened after it plays as, for one).
EMSCRIPTEN_KEEPALIVE void hookle_debug_store_set_int(const char* key, int value) {
    if (Engine* engine = WebGameEngine()) engine->store().SetInt(key, value);
}

// A saved text key as a JSON string; null when it is absent or holds another type.
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_store_text(const char* key) {
    Engine* engine = WebGameEngine();
    if (!engine || engine->store().TypeHeld(key) != DeviceStore::Type::Text) return Answer(nullptr);
    return Answer(engine->store().GetString(key));
}

// The remote setting `key` as its JSON value; null when the game holds no such setting.
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_remote(const char* key) {
    if (!PlatformServices::current) return Answer(nullptr);
    const auto& remote = PlatformServices::current->Analytics().Remote();
    const auto it = remote.find(std::string_view(key));
    return it == remote.end() ? Answer(nullptr) : AnswerText(it->second.dump());
}

// The active scene's name; "" before the boot.
EMSCRIPTEN_KEEPALIVE const char* hookle_debug_scene() {
    Engine* engine = WebGameEngine();
    return Answer(engine ? engine->scenes().active().name : std::string());
}

// Opens the scene `name` at the end of this frame, as the game's own scene changes do.
EMSCRIPTEN_KEEPALIVE void hookle_debug_open_scene(const char* name) {
    SceneManager::LoadScene(std::string(name));
}

// Milliseconds the last animation frame spent in the engine's frame and the drawing calls.
EMSCRIPTEN_KEEPALIVE double hookle_debug_frame_work_ms() {
    return WebHost::current ? WebHost::current->lastFrameWorkMs() : 0.0;
}

// Frames drawn since the page started (a frame whose picture did not change is not drawn).
EMSCRIPTEN_KEEPALIVE double hookle_debug_drawn_frames() {
    return WebHost::current ? static_cast<double>(WebHost::current->drawnFrames()) : 0.0;
}

// With `every` not 0, every animation frame is drawn, changed or not (what a drawn frame costs).
EMSCRIPTEN_KEEPALIVE void hookle_debug_draw_every_frame(int every) {
    if (WebHost::current) WebHost::current->SetDrawEveryFrame(every != 0);
}

}  // extern "C"
