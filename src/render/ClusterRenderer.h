// ClusterRenderer.h -- draws the level's pieces: every cell of every visible PieceLook as a cube in the
// piece's colour with darkened edges, and the way the piece slides on the faces the player can see: an arrow
// tip on each leading face that is open, and a flat arrow pointing along the slide on each open side of a
// leading cell. Nothing is drawn on a face that lies against another cell (it would show in the seam). A
// piece that just blocked a tap flashes lighter (PieceLook::flash). The cells and marks are expanded into one
// world-space, lit, indexed vertex buffer, rebuilt and uploaded only on a frame where a piece or the camera
// moved, or a piece appeared, went or flashed: one draw call.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "render/GlProgram.h"
#include "render/Veil.h"

class Camera;

class ClusterRenderer {
public:
    // One cell's cube or one arrow: its world matrix and its colour.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec4 colour{1.0f};
    };
    struct Batches {
        std::vector<Instance> cubes;
        std::vector<Instance> arrows;  // tips on open leading faces, +Y the slide direction
        std::vector<Instance> marks;  // flat arrows on open sides, +Y the slide direction, +Z out of the side
    };
    // The shapes instances are drawn with.
    enum class Mesh { Cube, Arrow, Mark };
    // One drawn vertex in world space: position, the coordinates across its cube face (-1..1 on the two
    // axes along the face, for the edge band) and the colour with its side's light applied.
    struct Vertex {
        glm::vec3 position{0.0f};
        uint8_t colour[4] = {255, 255, 255, 255};
        int8_t face[2] = {0, 0};  // normalized: 127 is 1
    };
    // Vertices and the triangles over them (three indices each), in one buffer for cubes and arrows.
    struct Geometry {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    // Size of a drawn cube relative to the cell, leaving a hairline between neighbours.
    static constexpr float kCubeFill = 0.97f;
    // Unit direction towards the light, in world space.
    static inline const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 0.8f, 0.55f));

    // Every live, active piece of the running engine: its cells as cubes and, for each of its ray
    // origins (the centres of its leading faces), an arrow whose +Y is the piece's slide direction unless
    // a cell of any piece lies against that face, and a mark on each side of the leading cell that no cell
    // lies against.
    static void Gather(Batches& out);
    // Appends the sides of `instances` drawn with `mesh` to `out`, in world space, each triangle wound
    // counter-clockwise seen from outside; a cube face is four vertices and two triangles. With `eye`, the
    // sides turned away from a camera there are left out (the driver would only cull them after
    // transforming them).
    static void Expand(const std::vector<Instance>& instances, Mesh mesh, Geometry& out,
                       std::optional<glm::vec3> eye = std::nullopt);
    // The same with the cube mesh (`arrows` false) or the arrow mesh.
    static void Expand(const std::vector<Instance>& instances, bool arrows, Geometry& out,
                       std::optional<glm::vec3> eye = std::nullopt) {
        Expand(instances, arrows ? Mesh::Arrow : Mesh::Cube, out, eye);
    }

    ClusterRenderer() = default;
    ~ClusterRenderer();
    ClusterRenderer(const ClusterRenderer&) = delete;
    ClusterRenderer& operator=(const ClusterRenderer&) = delete;

    // Hands the driver the program to compile in the current GL context, without waiting for it (Init
    // waits); work done before Init then overlaps the compile.
    void Compile();
    // Creates the program (compiled now unless Compile started it) and the buffers in the current GL
    // context; false (logged) when they cannot be made.
    bool Init();
    // The frame's CPU half: gathers the pieces, expands them when something moved since the buffers were
    // filled, and takes the camera's view. True when what Submit would draw differs from what the last
    // Submit drew (a piece moved, came, went or flashed; the camera moved or its projection changed), so a
    // host can leave an unchanged frame on screen. No GL calls.
    bool Prepare(const Camera* camera);
    // The GL half: clears depth, uploads what Prepare expanded (when it changed) and draws the prepared
    // view into a viewport of `width` x `height` pixels. Without a camera at Prepare, only the clear.
    // `veil` maps the colour of every pixel drawn (a dimmer laid over the frame, not drawn itself).
    void Submit(int width, int height, const Veil& veil = {});
    // Prepare and Submit, after clearing to the camera's background colour when `clearColour`.
    void Draw(const Camera* camera, int width, int height, bool clearColour);
    // Draw calls the last Draw issued (1 when any piece shows: cubes and arrows share one buffer).
    int lastDrawCalls() const { return drawCalls_; }
    const Batches& lastBatches() const { return batches_; }
    // Whether the last Draw rebuilt and uploaded the vertices (something moved since the frame before).
    bool lastUploaded() const { return uploaded_; }
    // Seconds the last Draw spent in our own work (gathering, comparing, expanding), GL calls excluded.
    double lastBuildSeconds() const { return buildSeconds_; }
    // Seconds the whole last Draw took on this thread, the driver's work inside the GL calls included.
    double lastDrawSeconds() const { return drawSeconds_; }

private:
    bool MakeMesh();
    // What Submit draws the buffers with: nothing without a camera.
    struct View {
        bool shown = false;
        glm::mat4 viewProjection{1.0f};
        GLenum frontFace = GL_CCW;
    };
    // Gathers and, when something moved, expands into the geometry; true when it expanded.
    bool Rebuild(glm::vec3 eye);
    void Upload();

    GlProgram program_, veiledProgram_;  // the plain colours, and the same under a veil
    GLint viewProjection_ = -1, veiledViewProjection_ = -1, veil_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    Geometry geometry_;                // what the buffers hold
    std::vector<uint16_t> indices16_;  // the indices as uploaded while they fit in 16 bits
    GLenum indexType_ = GL_UNSIGNED_SHORT;
    Batches batches_, drawn_;            // this frame's instances and the ones the buffers hold
    std::optional<glm::vec3> drawnEye_;  // the camera position the buffers were culled for
    View view_;                          // the view of the last Prepare
    bool pendingUpload_ = false;         // the geometry changed since the buffers were filled
    int drawCalls_ = 0;
    bool uploaded_ = false;
    bool ready_ = false;
    bool veiledTried_ = false;  // the veiled program is built once, when first needed
    double buildSeconds_ = 0.0;
    double drawSeconds_ = 0.0;
};
