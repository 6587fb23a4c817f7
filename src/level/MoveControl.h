// MoveControl.h -- the move limit: computed from the piece count at start, one move charged per counted
// tap, and the move-out sequence that opens the fail panel when the moves are gone while pieces remain.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class Text;

class MoveControl : public Component {
public:
    static inline Published<MoveControl> Instance;

    // The moves of a level with `objectCount` pieces at level `level` with `offsetPercent` extra moves.
    static int MoveLimit(int objectCount, int offsetPercent, int level);

    // Charges one move; at zero with pieces left, starts the move-out sequence.
    void DecreaseMoveCount();
    // Shows `moveCount` on its label.
    void RefreshLabel();

    int moveCount = 0;
    Text* moveCountText = nullptr;
    int offsetMoveCount = 40;

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;

private:
    Routine MoveOut();
};
