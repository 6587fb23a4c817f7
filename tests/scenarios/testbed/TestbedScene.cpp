#include "TestbedScene.h"

#include <memory>

#include "boosters/Booster.h"
#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "scenes/LevelSceneBuilder.h"

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"

namespace {

// Writes what it sees into the store: "keyK" per K press, "presses"/"releases" per pointer edge, the
// pointer's last x, "focusLost" per focus loss; shows "late" one second after start.
class ScriptProbe : public Component {
public:
    void Start() override { StartCoroutine(ShowLate()); }
    void Update() override {
        if (Input::GetKeyDown("K")) Prefs::SetInt("keyK", Prefs::GetInt("keyK") + 1);
        if (Input::GetMouseButtonDown(0)) Prefs::SetInt("presses", Prefs::GetInt("presses") + 1);
        if (Input::GetMouseButtonUp(0)) {
            Prefs::SetInt("releases", Prefs::GetInt("releases") + 1);
            Prefs::SetFloat("lastX", Input::mousePosition().x);
        }
    }
    void OnApplicationFocus(bool focus) override {
        if (!focus) Prefs::SetInt("focusLost", Prefs::GetInt("focusLost") + 1);
    }

private:
    Routine ShowLate() {
        co_await WaitForSeconds(1.0f);
        if (GameObject* late = GameObject::FindIncludingInactive("root/late")) late->SetActive(true);
    }
};

// A canvas "ui" with a label "ui/count" that counts clicks of the button "ui/plus", a hidden button
// "ui/hidden" and a non-interactable one "ui/locked".
void BuildUI() {
    RectTransform* canvas = RectTransform::Create("ui");
    canvas->gameObject()->AddComponent<Canvas>();
    Text* count = RectTransform::Create("count", &canvas->transform())->gameObject()->AddComponent<Text>();
    count->SetText("0");
    auto makeButton = [canvas](const char* name) {
        return RectTransform::Create(name, &canvas->transform())->gameObject()->AddComponent<Button>();
    };
    Button* plus = makeButton("plus");
    plus->onClick.AddListener(count,
                              [count] { count->SetText(std::to_string(std::stoi(count->text()) + 1)); });
    makeButton("hidden")->gameObject()->SetActive(false);
    makeButton("locked")->SetInteractable(false);
}

// Two pieces that hold each other in: A leaves along +x into B, B along -x into A. No shipped level may be
// like this; the magnet booster's "no free piece" case needs it. The booster record is the project's, in
// short: every booster unlocked from level 1.
void BuildDeadlockLevel() {
    static const LevelFile level = [] {
        LevelFile file;
        LevelPiece a, b;
        a.cells = {{0, 0, 0}, {0, 1, 0}};
        a.direction = SlideDirection::PlusX;
        a.colour = {"teal", 0, 150, 136};
        b.cells = {{1, 0, 0}, {1, 1, 0}};
        b.direction = SlideDirection::MinusX;
        b.colour = {"orange", 255, 152, 0};
        file.pieces = {a, b};
        return file;
    }();
    static const TimeData times{{1, 1}, {60.0f, 60.0f}};
    static const auto boosters = std::make_shared<Booster>(
        Booster{{{"Freeze", 200, 20, 1, 2}, {"Magnet", 300, 10, 1, 2}, {"Ghost", 450, 8, 1, 1}}});
    LevelSceneBuilder(level, times, 1, boosters).Build();
}

}  // namespace

void RegisterTestbedScenes(SceneManager& scenes) {
    scenes.Register(0, "Testbed", [] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<ScriptProbe>();
        GameObject::Create("late", &root->transform())->SetActive(false);
        BuildUI();
    });
    scenes.Register(-1, "TestbedOther", [] { GameObject::Create("other"); });
    scenes.Register(-1, "DeadlockLevel", BuildDeadlockLevel);
}
