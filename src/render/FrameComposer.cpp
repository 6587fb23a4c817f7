// FrameComposer.cpp -- one frame's passes, in their order, and the comparison that skips an unchanged one.
#include "render/FrameComposer.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include "platform/engine/Camera.h"
#include "render/ClusterRenderer.h"
#include "render/UIRenderer.h"

namespace {
// Before a scene has a camera (the first frame of a load): the level screen's own light background.
constexpr glm::vec4 kNoCameraBackground{0.93f, 0.95f, 0.98f, 1.0f};
}  // namespace

bool FrameComposer::Draw(int width, int height, When when, const std::function<void()>& overlays,
                         Passes passes) {
    const Camera* camera = Camera::main();
    // The CPU half of every pass, each told apart from what the last drawn frame held.
    // A frame of the passes under the front UI shows them as they are, without the veil of a dimmer there.
    ui_.BeginFrame(width, height, passes == Passes::All);
    // A backdrop the UI found behind everything is cleared to, not drawn: the largest layer of a frame
    // costs a software rasteriser a blended, shaded pass over every pixel.
    glm::vec4 background = camera ? glm::vec4(glm::vec3(camera->backgroundColor), 1.0f) : kNoCameraBackground;
    if (const std::optional<ImU32>& backdrop = ui_.backdrop())
        background = glm::vec4(static_cast<float>((*backdrop >> IM_COL32_R_SHIFT) & 0xFF),
                               static_cast<float>((*backdrop >> IM_COL32_G_SHIFT) & 0xFF),
                               static_cast<float>((*backdrop >> IM_COL32_B_SHIFT) & 0xFF), 255.0f) /
                     255.0f;
    const Veil& veil = ui_.veil();
    background = glm::vec4(veil.Apply(glm::vec3(background)), 1.0f);
    const Target target{width, height, background, veil, passes};
    if (overlays && passes == Passes::All) overlays();
    const bool uiChanged = ui_.EndFrame();
    const bool clusterChanged = cluster_.Prepare(camera);
    const bool changed = stale_ || uiChanged || clusterChanged || !(target == drawn_);
    drawn_ = target;
    if (!changed && when == When::Changed) return false;
    // A partial frame is not what the screen shows after it: the next one draws whatever it holds.
    stale_ = passes != Passes::All;

    glViewport(0, 0, width, height);
    glClearColor(target.background.r, target.background.g, target.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui_.Submit(UIRenderer::Layer::Behind);
    cluster_.Submit(width, height, veil);
    if (passes == Passes::All) {
        ui_.Submit(UIRenderer::Layer::InFront);
        ui_.SubmitWindows();
    }
    ++drawnFrames_;
    return true;
}
