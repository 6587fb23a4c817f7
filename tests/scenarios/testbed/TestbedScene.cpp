#include "TestbedScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"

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

}  // namespace

void RegisterTestbedScenes(SceneManager& scenes) {
    scenes.Register(0, "Testbed", [] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<ScriptProbe>();
        GameObject::Create("late", &root->transform())->SetActive(false);
    });
    scenes.Register(-1, "TestbedOther", [] { GameObject::Create("other"); });
}
