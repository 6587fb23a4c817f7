// FrameComposer.cpp -- one frame's passes, in their order.
#include "render/FrameComposer.h"

#include <GLES3/gl3.h>

#include <glm/vec4.hpp>

#include "platform/engine/Camera.h"
#include "render/ClusterRenderer.h"
#include "render/UIRenderer.h"

namespace {
// Before a scene has a camera (the first frame of a load): the level screen's own light background.
constexpr glm::vec4 kNoCameraBackground{0.93f, 0.95f, 0.98f, 1.0f};
}  // namespace

void FrameComposer::Draw(ClusterRenderer& cluster, UIRenderer& ui, int width, int height,
                         const std::function<void()>& overlays, Passes passes) {
    const Camera* camera = Camera::main();
    glViewport(0, 0, width, height);
    const glm::vec4 bg = camera ? camera->backgroundColor : kNoCameraBackground;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui.BeginFrame(width, height);
    ui.Draw(UIRenderer::Layer::Behind);
    cluster.Draw(camera, width, height, false);
    if (passes == Passes::All) {
        ui.Draw(UIRenderer::Layer::InFront);
        if (overlays) overlays();
    }
    ui.EndFrame();
}
