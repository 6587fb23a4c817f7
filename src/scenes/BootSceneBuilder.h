// BootSceneBuilder.h -- the boot scene (build index 0): the persistent canvas and the shared settings panel,
// which survive scene loads, and the boot step that picks the first scene of the run.
#pragma once

class BootSceneBuilder {
public:
    static constexpr int kPersistentCanvasOrder = 50;  // over the scenes' own screens
    void Build() const;
};
