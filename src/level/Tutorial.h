// Tutorial.h -- the first-levels hints: the hand on the first level's tutorial piece (until that piece has
// left once) and the hand shown on the fourth level.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class GameObject;

class Tutorial : public Component {
public:
    static inline Published<Tutorial> Instance;

    // Saves "Tutorial" + `tutorialNumber` = 3 and hides `hand`.
    void SetTutorialPref(int tutorialNumber, GameObject* hand);

    GameObject* handDragAndDrop = nullptr;
    GameObject* handTap = nullptr;
    int currentLevel = 1;  // the saved "LevelIndex" (3) - 2: 1 for the first level

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
};
