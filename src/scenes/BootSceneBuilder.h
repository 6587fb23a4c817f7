// BootSceneBuilder.h -- the boot scene (build index 0): the persistent canvas, the shared settings panel and
// the ad manager, which survive scene loads; the start of the services platform; and the boot step that
// picks the first scene of the run.
#pragma once

class BootSceneBuilder {
public:
    static constexpr int kPersistentCanvasOrder = 50;  // over the scenes' own screens
    void Build() const;
};
