/*
 * Keeps a list of enabled cameras for main() to search and converts between world space, screen
 * pixels and the renderer's matrices. Cameras enter the list in OnEnable and leave it in OnDisable
 * or on destruction. The conversions share the field of view and the current Screen size, so a
 * resize takes effect on the next call.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace {
uint64_t g_nextOrder = 1;
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;  // kept in creation order
    return cameras;
}
}  // namespace

Camera::Camera() : order_(g_nextOrder++) {}

Camera::~Camera() {
    std::erase(enabledCameras(), this);
}

void Camera::OnEnable() {
    auto& cameras = enabledCameras();
    if (std::find(cameras.begin(), cameras.end(), this) != cameras.end()) return;
    // Inserting before the first later-created camera keeps creation order: with 1 and 3 listed,
    // enabling 2 gives 1, 2, 3. Switching a camera off and on therefore doesn't change which one
    // main() picks.
    auto at =
        std::find_if(cameras.begin(), cameras.end(), [this](const Camera* c) { return c->order_ > order_; });
    cameras.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras(), this);
}

Camera* Camera::main() {
    const auto& cameras = enabledCameras();
    for (Camera* c : cameras)
        if (c->gameObject()->tag == "MainCamera" || c->gameObject()->name == "Main Camera") return c;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // With a 60 degree field of view on 1080 x 1920, the point (1080, 960) has ndc (1, 0), tanHalf
    // 0.577 and aspect 0.5625, so local is about (0.325, 0, 1).
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec2 ndc(2.0f * screen.x / static_cast<float>(Screen::width()) - 1.0f,
                        2.0f * screen.y / static_cast<float>(Screen::height()) - 1.0f);
    // Through the point in the camera's own axes, one unit ahead.
    const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = transform();
    const glm::vec3 direction = glm::normalize(t.rotation() * local);
    // Because local has z = 1, scaling it by nearClipPlane puts the origin exactly on the near
    // plane; the normalised direction would fall short of it off-centre.
    return Ray{t.position() + t.rotation() * (local * nearClipPlane), direction};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection, and the division below would blow up.
    if (std::fabs(local.z) < 1e-12f) return glm::vec3(0.0f, 0.0f, local.z);
    const glm::vec2 ndc(local.x / (local.z * tanHalf * aspect()), local.y / (local.z * tanHalf));
    return glm::vec3((ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
                     (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip is applied after the inverse pose, so it mirrors view-space z, not world z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}
