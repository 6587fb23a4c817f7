// SpecialEditorBuilder.h -- the developer panel of a level scene: its opener on the level screen (the object
// `UIManager.specialEditor`, shown only while the remote switch is on), the panel card with every control
// bound to its SpecialEditor operation, the two picker areas over the bottom of the screen, and the lists of
// level-screen objects each group hides. Built after the challenge panel, whose entry is one of the groups.
#pragma once

class SpecialEditor;

class SpecialEditorBuilder {
public:
    // Builds on the level screen's canvas "UIManager"; null (nothing built) when the scene has none.
    SpecialEditor* Build() const;
};
