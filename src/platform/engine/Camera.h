// Camera.h -- a perspective camera component: what the renderer draws from and what turns screen points
// into rays. It looks along its transform's forward axis (+Z) with its up axis (+Y) up and +X to the
// right of the screen. Screen points are pixels of the whole Screen, origin bottom-left, y up.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The main camera: the first enabled camera (in creation order) tagged "MainCamera" or named
    // "Main Camera", else the first enabled camera; null when none is enabled.
    static Camera* main();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // Screen width over height.
    float aspect() const;
    // The ray from the near plane through `screen` (pixels; a z component, if given, is ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    // Pixels of the point's projection, and its depth along the camera's forward axis in world units
    // (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // For the renderer: world to view space (view looks down -Z, as GL expects; the mirror of the
    // camera's +Z forward means front faces wind clockwise on screen) and the GL perspective projection.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t order_;  // creation order, for main()
};
