// ClusterRenderer.h -- draws the level's pieces: every cell of every visible PieceLook as an instanced cube
// in the piece's colour with darkened edges, and an arrow tip on each leading face pointing the way the
// piece slides. One instanced draw call per material (cubes, arrows), whatever the number of pieces.
#pragma once

#include <GLES3/gl3.h>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "render/GlProgram.h"

class Camera;

class ClusterRenderer {
public:
    // What one instanced draw needs per cell or arrow: its world matrix and its colour.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec4 colour{1.0f};
    };
    struct Batches {
        std::vector<Instance> cubes;
        std::vector<Instance> arrows;
    };

    // Size of a drawn cube relative to the cell, leaving a hairline between neighbours.
    static constexpr float kCubeFill = 0.97f;

    // Every live, active piece of the running engine: its cells as cubes and, for each of its ray
    // origins (the centres of its leading faces), an arrow whose +Y is the piece's slide direction.
    static void Gather(Batches& out);

    ClusterRenderer() = default;
    ~ClusterRenderer();
    ClusterRenderer(const ClusterRenderer&) = delete;
    ClusterRenderer& operator=(const ClusterRenderer&) = delete;

    // Creates the programs and meshes in the current GL context; false (logged) when they cannot be made.
    bool Init();
    // Clears to the camera's background colour (when `clearColour`) and depth, then draws the pieces the
    // camera sees into a viewport of `width` x `height` pixels. No camera: only the clear.
    void Draw(const Camera* camera, int width, int height, bool clearColour);
    // Draw calls the last Draw issued (2 when pieces and arrows exist).
    int lastDrawCalls() const { return drawCalls_; }
    const Batches& lastBatches() const { return batches_; }

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei vertexCount = 0;
        size_t capacity = 0;
    };
    bool MakeMesh(Mesh& mesh, const std::vector<float>& vertexData);
    void DrawBatch(Mesh& mesh, const std::vector<Instance>& instances, float edge);

    GlProgram program_;
    GLint viewProjection_ = -1, lightDirection_ = -1, edgeAmount_ = -1;
    Mesh cube_, arrow_;
    Batches batches_;
    int drawCalls_ = 0;
    bool ready_ = false;
};
