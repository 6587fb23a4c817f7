#include "TestbedScene.h"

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
    plus->onClick.AddListener(count, [count] { count->SetText(std::to_string(std::stoi(count->text()) + 1)); });
    makeButton("hidden")->gameObject()->SetActive(false);
    makeButton("locked")->SetInteractable(false);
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
}
