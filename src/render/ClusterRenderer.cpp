// ClusterRenderer.cpp -- gathers the cells, arrows and marks of the pieces, expands them into lit world-space
// vertices and indices when something moved, and submits them as one indexed draw.
#include "render/ClusterRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"

namespace {

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kFaceAttribute = 1;
constexpr GLuint kColourAttribute = 2;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aFace;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vFace;
out vec4 vColour;
void main() {
    vFace = aFace;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour arrives lit (see LitColour); the edge band, from the coordinates across the cube's face,
// darkens the rim so neighbours read apart. It is per pixel, so it stays here. The veiled variant maps the
// colour through the veil of a dimmer laid over the frame; the plain one is what nearly every frame uses.
std::string FragmentShader(bool veiled) {
    return std::string(R"(#version 300 es
precision mediump float;
in vec2 vFace;
in vec4 vColour;
uniform vec4 uVeil;  // rgb x a + rgb: the colour under the veil
out vec4 fragColour;
void main() {
    float nearEdge = max(abs(vFace.x), abs(vFace.y));
    float edge = smoothstep(0.80, 0.94, nearEdge);
    vec3 colour = vColour.rgb * (1.0 - 0.38 * edge);
)") + (veiled ? "    colour = colour * uVeil.a + uVeil.rgb;\n" : "") +
           R"(    fragColour = vec4(colour, vColour.a);
}
)";
}

// A coordinate in -1..1 as a normalized signed byte: the face's rims (+-1) land exactly on +-127.
int8_t Snorm8(float value) {
    return static_cast<int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f));
}

// A corner of a mesh in the mesh's own space, with the coordinates across its cube face as the vertex
// carries them.
struct Corner {
    glm::vec3 position;
    int8_t face[2] = {0, 0};
};

// A mesh as flat sides (facets) of the same shape: `facetCorners` corners each, with the normal of each
// facet, and the triangles of one facet as indices into its corners.
struct Shape {
    std::vector<Corner> corners;
    std::vector<glm::vec3> normals;
    size_t facetCorners = 0;
    std::vector<uint16_t> facetIndices;
};

// A quad's four corners, ordered counter-clockwise seen from the side `normal` points to (back faces are
// culled), with the face coordinates of the two axes along it.
void Face(Shape& out, int axis, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
    for (const glm::vec3& p : {a, b, c, d})
        out.corners.push_back({p, {Snorm8(p[(axis + 1) % 3] * 2.0f), Snorm8(p[(axis + 2) % 3] * 2.0f)}});
    out.normals.push_back(normal);
}

// A unit cube centred on the origin: six faces of four corners, two triangles each.
Shape CubeShape() {
    Shape shape{{}, {}, 4, {0, 1, 2, 0, 2, 3}};
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), w(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            Face(shape, axis, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    }
    return shape;
}

// An arrow tip: a square pyramid standing on the face (y = 0) and pointing along +Y. Its base lies on the
// cube's face and is never seen, so it has none. Its face coordinates are 0: no edge band.
Shape ArrowShape() {
    Shape shape{{}, {}, 3, {0, 1, 2}};
    const float b = 0.22f, tip = 0.26f;
    const glm::vec3 apex(0.0f, tip, 0.0f);
    const glm::vec3 corners[4] = {{-b, 0, -b}, {b, 0, -b}, {b, 0, b}, {-b, 0, b}};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p = corners[i], q = corners[(i + 1) % 4];
        const glm::vec3 n = glm::normalize(glm::cross(q - p, apex - p));
        const glm::vec3 outward = glm::dot(n, p + q) < 0 ? -n : n;
        if (glm::dot(glm::cross(q - p, apex - p), outward) < 0.0f) std::swap(p, q);
        for (const glm::vec3& x : {p, q, apex}) shape.corners.push_back({x});
        shape.normals.push_back(outward);
    }
    return shape;
}

// A flat arrow lying just off a cube's +Z side (the cube's unit space), pointing along +Y: one triangle
// seen from outside the side. Its face coordinates are 0: no edge band.
Shape MarkShape() {
    Shape shape{{}, {}, 3, {0, 1, 2}};
    const float z = 0.5f + 0.012f;  // clear of the side itself, so depth never mixes the two
    for (const glm::vec3& p :
         {glm::vec3(-0.2f, -0.17f, z), glm::vec3(0.2f, -0.17f, z), glm::vec3(0, 0.23f, z)})
        shape.corners.push_back({p});
    shape.normals.push_back({0, 0, 1});
    return shape;
}

const Shape& MeshShape(ClusterRenderer::Mesh mesh) {
    static const Shape cube = CubeShape();
    static const Shape arrow = ArrowShape();
    static const Shape mark = MarkShape();
    switch (mesh) {
        case ClusterRenderer::Mesh::Arrow:
            return arrow;
        case ClusterRenderer::Mesh::Mark:
            return mark;
        case ClusterRenderer::Mesh::Cube:
            break;
    }
    return cube;
}

// Rounded to the nearest byte (a half up, as lround does for these non-negative values), without a libm
// call: it runs for every visible side of every frame the cluster moves.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Soft light from above, a little left and in front of the cluster, so the top and front faces read lit;
// the strong ambient term keeps a side away from it in the piece's colour. A side is flat and the light
// fixed in world space, so its light is one value, baked into its vertices' colour.
void LitColour(const glm::vec4& colour, const glm::vec3& normal, uint8_t out[4]) {
    const float diffuse = std::max(glm::dot(glm::normalize(normal), ClusterRenderer::kToLight), 0.0f);
    const glm::vec3 lit = glm::vec3(colour) * (0.62f + 0.38f * diffuse);
    out[0] = Channel(lit.r);
    out[1] = Channel(lit.g);
    out[2] = Channel(lit.b);
    out[3] = Channel(colour.a);
}

// Instances are plain floats: equal bytes are equal instances, and a frame that moved nothing re-uses the
// vertices already uploaded.
bool SameInstances(const std::vector<ClusterRenderer::Instance>& a,
                   const std::vector<ClusterRenderer::Instance>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ClusterRenderer::Instance)) == 0);
}

// The arrows stand out from the piece and the pale background in a deeper tone of its own colour.
glm::vec4 ArrowColour(const glm::vec4& colour) {
    return {glm::vec3(colour) * 0.62f, colour.a};
}

// A piece that just blocked a tap shows lighter for the flash's while.
glm::vec4 FlashedColour(const PieceLook& look) {
    if (!(look.flash > 0.0f)) return look.colour;
    return {glm::mix(glm::vec3(look.colour), glm::vec3(1.0f), std::min(look.flash, 1.0f)), look.colour.a};
}

void GatherCubes(const GameObject& object, const PieceLook& look, const glm::vec4& colour,
                 ClusterRenderer::Batches& out) {
    const glm::mat4& world = object.transform().localToWorldMatrix();
    // world x translate(cell) x scale(fill): the scaled axes of the piece, placed at the cell's centre.
    glm::mat4 cube = world;
    for (int axis = 0; axis < 3; ++axis) cube[axis] *= ClusterRenderer::kCubeFill;
    for (const glm::vec3& cell : look.cells) {
        cube[3] = world * glm::vec4(cell, 1.0f);
        out.cubes.push_back({cube, colour});
    }
}

// The cube centres of a frame, found by place: each centre is filed under every grid box (one cell wide)
// that its reach overlaps, so a look-up reads one box. Built once per gather; a frame of the largest level
// asks it several hundred times.
class CellIndex {
public:
    CellIndex(const std::vector<ClusterRenderer::Instance>& cubes, float cell)
        : box_(cell > 0.0f ? cell : 1.0f), reach_(0.3f * box_) {
        entries_.reserve(cubes.size() * 2);
        for (const ClusterRenderer::Instance& cube : cubes) {
            const glm::vec3 c(cube.model[3]);
            const glm::ivec3 lo = Box(c - glm::vec3(reach_)), hi = Box(c + glm::vec3(reach_));
            for (int x = lo.x; x <= hi.x; ++x)
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int z = lo.z; z <= hi.z; ++z) entries_.push_back({Key({x, y, z}), c});
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    // Whether a cell of any piece has its centre at `point`, to within 0.3 of a cell.
    bool Occupied(glm::vec3 point) const {
        const uint64_t key = Key(Box(point));
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, uint64_t k) { return e.key < k; });
        for (; it != entries_.end() && it->key == key; ++it) {
            const glm::vec3 d = it->centre - point;
            if (glm::dot(d, d) < reach_ * reach_) return true;
        }
        return false;
    }

private:
    struct Entry {
        uint64_t key;
        glm::vec3 centre;
    };
    // Boxes centred on whole multiples of the cell: a cluster on the world grid files each centre once.
    glm::ivec3 Box(glm::vec3 p) const { return glm::ivec3(glm::floor(p / box_ + 0.5f)); }
    // 21 bits a box coordinate, offset to be positive: a million cells either way.
    static uint64_t Key(glm::ivec3 b) {
        const auto part = [](int v) { return static_cast<uint64_t>(v + (1 << 20)) & 0x1FFFFF; };
        return part(b.x) << 42 | part(b.y) << 21 | part(b.z);
    }

    float box_, reach_;
    std::vector<Entry> entries_;
};

// The four sides of a cell along the slide (piece-local +Y): the side's outward axis and the turn that
// takes a mark's +Z onto it while keeping its +Y on the slide direction.
struct Side {
    glm::vec3 out;
    glm::mat4 turn;
};
const std::array<Side, 4>& SlideSides() {
    static const std::array<Side, 4> sides = [] {
        std::array<Side, 4> s{};
        const glm::vec3 up(0, 1, 0);
        for (int i = 0; i < 4; ++i) {
            const float angle = glm::radians(90.0f * static_cast<float>(i));
            s[i].turn = glm::rotate(glm::mat4(1.0f), angle, up);  // +Z, +X, -Z, -X in turn
            s[i].out = glm::round(glm::vec3(s[i].turn * glm::vec4(0, 0, 1, 0)));
        }
        return s;
    }();
    return sides;
}

// The arrows and marks of a piece, once every piece's cubes are gathered: a face against another cell
// carries nothing.
void GatherMarks(const GameObject& object, const glm::vec4& colour, const CellIndex& cells,
                 ClusterRenderer::Batches& out) {
    const glm::mat4& world = object.transform().localToWorldMatrix();
    const glm::vec4 tone = ArrowColour(colour);
    const glm::vec3 ahead(0.0f, 0.5f, 0.0f);
    for (const Transform* origin : object.transform().children()) {
        if (!origin->gameObject()->activeSelf()) continue;
        const glm::vec3 face = origin->localPosition();
        const glm::vec3 leading = face - ahead;
        if (!cells.Occupied(glm::vec3(world * glm::vec4(face + ahead, 1.0f))))
            out.arrows.push_back({world * glm::translate(glm::mat4(1.0f), face), tone});
        glm::mat4 base = world * glm::translate(glm::mat4(1.0f), leading);
        for (int axis = 0; axis < 3; ++axis) base[axis] *= ClusterRenderer::kCubeFill;
        for (const Side& side : SlideSides()) {
            if (cells.Occupied(glm::vec3(world * glm::vec4(leading + side.out, 1.0f)))) continue;
            out.marks.push_back({base * side.turn, tone});
        }
    }
}

}  // namespace

void ClusterRenderer::Gather(Batches& out) {
    out.cubes.clear();
    out.arrows.clear();
    out.marks.clear();
    if (!Engine::current) return;
    struct Piece {
        const GameObject* object;
        glm::vec4 colour;
    };
    std::vector<Piece> pieces;
    for (const auto& object : Engine::current->objects()) {
        if (!object->activeInHierarchy()) continue;
        const PieceLook* look = object->GetComponent<PieceLook>();
        if (!look || !look->enabled()) continue;
        pieces.push_back({object.get(), FlashedColour(*look)});
        GatherCubes(*object, *look, pieces.back().colour, out);
    }
    // One cell of the pieces' scale (they share it: the level's grid).
    float cell = 0.0f;
    for (const Piece& piece : pieces)
        cell = std::max(cell, glm::length(glm::vec3(piece.object->transform().localToWorldMatrix()[1])));
    const CellIndex cells(out.cubes, cell);
    for (const Piece& piece : pieces) GatherMarks(*piece.object, piece.colour, cells, out);
}

void ClusterRenderer::Expand(const std::vector<Instance>& instances, Mesh mesh, Geometry& out,
                             std::optional<glm::vec3> eye) {
    const Shape& shape = MeshShape(mesh);
    const size_t facets = shape.normals.size();
    size_t vertex = out.vertices.size(), index = out.indices.size();
    out.vertices.resize(vertex + instances.size() * shape.corners.size());
    out.indices.resize(index + instances.size() * facets * shape.facetIndices.size());
    for (const Instance& instance : instances) {
        const glm::mat3 turn(instance.model);
        for (size_t facet = 0; facet < facets; ++facet) {
            const Corner* corner = &shape.corners[facet * shape.facetCorners];
            const glm::vec3 normal = turn * shape.normals[facet];
            const glm::vec3 first = glm::vec3(instance.model * glm::vec4(corner->position, 1.0f));
            if (eye && glm::dot(normal, *eye - first) <= 0.0f) continue;  // turned away from the camera
            uint8_t colour[4];
            LitColour(instance.colour, normal, colour);
            for (uint16_t i : shape.facetIndices) out.indices[index++] = static_cast<uint32_t>(vertex + i);
            for (size_t i = 0; i < shape.facetCorners; ++i, ++corner) {
                Vertex& v = out.vertices[vertex++];
                v.position = i == 0 ? first : glm::vec3(instance.model * glm::vec4(corner->position, 1.0f));
                std::memcpy(v.face, corner->face, sizeof v.face);
                std::memcpy(v.colour, colour, sizeof colour);
            }
        }
    }
    out.vertices.resize(vertex);
    out.indices.resize(index);
}

ClusterRenderer::~ClusterRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint buffer : {vertexBuffer_, indexBuffer_})
        if (buffer) glDeleteBuffers(1, &buffer);
}

void ClusterRenderer::Compile() {
    if (!program_.id()) program_.Start("cluster", kVertexShader, FragmentShader(false).c_str());
}

bool ClusterRenderer::Init() {
    Compile();
    if (!program_.Finish()) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    ready_ = MakeMesh();
    return ready_;
}

bool ClusterRenderer::MakeMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // held by the vertex array
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kFaceAttribute);
    glVertexAttribPointer(kFaceAttribute, 2, GL_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, face)));
    glEnableVertexAttribArray(kColourAttribute);
    glVertexAttribPointer(kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glBindVertexArray(0);
    // The names say whether the objects were made; glGetError would wait for a browser's GPU process.
    return vao_ != 0 && vertexBuffer_ != 0 && indexBuffer_ != 0;
}

bool ClusterRenderer::Rebuild(glm::vec3 eye) {
    const auto start = std::chrono::steady_clock::now();
    Gather(batches_);
    // Which faces show depends on the camera too: a camera that moved rebuilds everything.
    const bool moved = !drawnEye_ || *drawnEye_ != eye || !SameInstances(batches_.cubes, drawn_.cubes) ||
                       !SameInstances(batches_.arrows, drawn_.arrows) ||
                       !SameInstances(batches_.marks, drawn_.marks);
    if (!moved) {
        buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return false;
    }
    drawnEye_ = eye;
    drawn_ = batches_;
    geometry_.vertices.clear();
    geometry_.indices.clear();
    Expand(batches_.cubes, Mesh::Cube, geometry_, eye);
    Expand(batches_.arrows, Mesh::Arrow, geometry_, eye);
    Expand(batches_.marks, Mesh::Mark, geometry_, eye);
    // 16-bit indices while they fit (kept below 0xFFFF, the fixed restart index), else the 32-bit ones.
    const bool narrow = geometry_.vertices.size() <= 0xFFFF;
    if (narrow) indices16_.assign(geometry_.indices.begin(), geometry_.indices.end());
    indexType_ = narrow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

void ClusterRenderer::Upload() {
    // New storage for each upload: the driver may still be reading the previous frame's buffers.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry_.vertices.size() * sizeof(Vertex)),
                 geometry_.vertices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(vao_);  // the index buffer binding belongs to it
    if (indexType_ == GL_UNSIGNED_SHORT)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices16_.size() * sizeof(uint16_t)),
                     indices16_.data(), GL_DYNAMIC_DRAW);
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geometry_.indices.size() * sizeof(uint32_t)),
                     geometry_.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
}

bool ClusterRenderer::Prepare(const Camera* camera) {
    drawCalls_ = 0;
    uploaded_ = false;
    buildSeconds_ = 0.0;
    View view;
    if (camera && ready_) {
        if (Rebuild(camera->transform().position())) pendingUpload_ = true;
        // The meshes are closed and wound outward; the camera's view mirrors z, which turns the winding
        // seen on screen, so the front face follows the sign of the view's determinant.
        const glm::mat4 toCamera = camera->worldToCameraMatrix();
        view.shown = true;
        view.viewProjection = camera->projectionMatrix() * toCamera;
        view.frontFace = glm::determinant(glm::mat3(toCamera)) < 0.0f ? GL_CW : GL_CCW;
    }
    // What this pass puts on screen: the buffers' contents (new when they wait for an upload) and the view.
    const bool changed = pendingUpload_ || view.shown != view_.shown || view.frontFace != view_.frontFace ||
                         view.viewProjection != view_.viewProjection;
    view_ = view;
    return changed;
}

void ClusterRenderer::Submit(int width, int height, const Veil& veil) {
    const auto start = std::chrono::steady_clock::now();
    glViewport(0, 0, width, height);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!view_.shown) return;
    if (pendingUpload_) Upload();
    uploaded_ = pendingUpload_;
    pendingUpload_ = false;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(view_.frontFace);
    // The veiled program is built on the first frame that needs it (a panel opening): start-up compiles
    // only the plain one.
    if (!veil.none() && !veiledTried_ &&
        (veiledTried_ = true,
         veiledProgram_.Build("cluster (veiled)", kVertexShader, FragmentShader(true).c_str()))) {
        veiledViewProjection_ = veiledProgram_.Uniform("uViewProjection");
        veil_ = veiledProgram_.Uniform("uVeil");
    }
    const bool veiled = !veil.none() && veiledProgram_.id();
    glUseProgram(veiled ? veiledProgram_.id() : program_.id());
    glUniformMatrix4fv(veiled ? veiledViewProjection_ : viewProjection_, 1, GL_FALSE,
                       glm::value_ptr(view_.viewProjection));
    if (veiled) glUniform4f(veil_, veil.add.r, veil.add.g, veil.add.b, veil.keep);
    if (!geometry_.indices.empty()) {
        glBindVertexArray(vao_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry_.indices.size()), indexType_, nullptr);
        ++drawCalls_;
        glBindVertexArray(0);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    drawSeconds_ =
        buildSeconds_ + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ClusterRenderer::Draw(const Camera* camera, int width, int height, bool clearColour) {
    if (camera && clearColour) {
        const glm::vec4& bg = camera->backgroundColor;
        glViewport(0, 0, width, height);
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Prepare(camera);
    Submit(width, height);
}
