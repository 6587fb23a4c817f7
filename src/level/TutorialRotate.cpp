// TutorialRotate.cpp -- the rotation hint: gone at start once it has been retired, retired at the first
// press.
#include "level/TutorialRotate.h"

#include "data/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

void TutorialRotate::Start() {
    if (SavedKeys::Tutorial_Rotate_Done.Has()) gameObject()->SetActive(false);
}

void TutorialRotate::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    SavedKeys::Tutorial_Rotate_Done.Set(1);
    gameObject()->SetActive(false);
}
