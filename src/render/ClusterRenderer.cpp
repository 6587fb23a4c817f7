// ClusterRenderer.cpp -- gathers the cells and arrows of the pieces and submits them as two instanced draws.
#include "render/ClusterRenderer.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/PieceLook.h"

namespace {

// Instance attributes follow the per-vertex position and normal: four matrix columns, then the colour.
constexpr GLuint kModelAttribute = 2;
constexpr GLuint kColourAttribute = 6;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vNormal;
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vNormal = mat3(model) * aNormal;
    vColour = aColour;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Soft light: a strong ambient term keeps the side away from the light in the piece's colour; the edge
// band (from the cube's own coordinates across the face) darkens the rim so neighbours read apart.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uLightDirection;
uniform float uEdge;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float light = 0.62 + 0.38 * diffuse;
    vec3 across = abs(vLocal) * 2.0 * (vec3(1.0) - abs(vLocalNormal));
    float nearEdge = max(across.x, max(across.y, across.z));
    float edge = smoothstep(0.80, 0.94, nearEdge) * uEdge;
    fragColour = vec4(vColour.rgb * light * (1.0 - 0.38 * edge), vColour.a);
}
)";

void Face(std::vector<float>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    for (const glm::vec3& p : {a, b, c, a, c, d}) out.insert(out.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
}

// A unit cube centred on the origin, 36 vertices of position and normal.
std::vector<float> CubeVertices() {
    std::vector<float> v;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), w(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            Face(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    }
    return v;
}

// An arrow tip: a square pyramid standing on the face (y = 0) and pointing along +Y.
std::vector<float> ArrowVertices() {
    std::vector<float> v;
    const float b = 0.22f, tip = 0.26f;
    const glm::vec3 apex(0.0f, tip, 0.0f);
    const glm::vec3 corners[4] = {{-b, 0, -b}, {b, 0, -b}, {b, 0, b}, {-b, 0, b}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = corners[i], q = corners[(i + 1) % 4];
        const glm::vec3 n = glm::normalize(glm::cross(q - p, apex - p));
        const glm::vec3 outward = glm::dot(n, p + q) < 0 ? -n : n;
        for (const glm::vec3& x : {p, q, apex}) v.insert(v.end(), {x.x, x.y, x.z, outward.x, outward.y, outward.z});
    }
    return v;
}

// The arrows stand out from the piece and the pale background in a deeper tone of its own colour.
glm::vec4 ArrowColour(const glm::vec4& colour) {
    return {glm::vec3(colour) * 0.62f, colour.a};
}

void GatherPiece(const GameObject& object, const PieceLook& look, ClusterRenderer::Batches& out) {
    const glm::mat4& world = object.transform().localToWorldMatrix();
    const glm::mat4 cellScale = glm::scale(glm::mat4(1.0f), glm::vec3(ClusterRenderer::kCubeFill));
    for (const glm::vec3& cell : look.cells)
        out.cubes.push_back({world * glm::translate(glm::mat4(1.0f), cell) * cellScale, look.colour});
    for (const Transform* origin : object.transform().children()) {
        if (!origin->gameObject()->activeSelf()) continue;
        out.arrows.push_back(
            {world * glm::translate(glm::mat4(1.0f), origin->localPosition()), ArrowColour(look.colour)});
    }
}

}  // namespace

void ClusterRenderer::Gather(Batches& out) {
    out.cubes.clear();
    out.arrows.clear();
    if (!Engine::current) return;
    for (const auto& object : Engine::current->objects()) {
        if (!object->activeInHierarchy()) continue;
        const PieceLook* look = object->GetComponent<PieceLook>();
        if (look && look->enabled()) GatherPiece(*object, *look, out);
    }
}

ClusterRenderer::~ClusterRenderer() {
    for (Mesh* mesh : {&cube_, &arrow_}) {
        if (mesh->vao) glDeleteVertexArrays(1, &mesh->vao);
        if (mesh->vertices) glDeleteBuffers(1, &mesh->vertices);
        if (mesh->instances) glDeleteBuffers(1, &mesh->instances);
    }
}

bool ClusterRenderer::Init() {
    if (!program_.Build("cluster", kVertexShader, kFragmentShader)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    lightDirection_ = program_.Uniform("uLightDirection");
    edgeAmount_ = program_.Uniform("uEdge");
    ready_ = MakeMesh(cube_, CubeVertices()) && MakeMesh(arrow_, ArrowVertices());
    return ready_;
}

bool ClusterRenderer::MakeMesh(Mesh& mesh, const std::vector<float>& vertexData) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.instances);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)), vertexData.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    const GLsizei instanceStride = sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    glEnableVertexAttribArray(kColourAttribute);
    glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(offsetof(Instance, colour)));
    glVertexAttribDivisor(kColourAttribute, 1);
    glBindVertexArray(0);
    mesh.vertexCount = static_cast<GLsizei>(vertexData.size() / 6);
    return glGetError() == GL_NO_ERROR;
}

void ClusterRenderer::Draw(const Camera* camera, int width, int height, bool clearColour) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    if (camera && clearColour) {
        const glm::vec4& bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
    }
    glClear(GL_DEPTH_BUFFER_BIT | (clearColour ? GL_COLOR_BUFFER_BIT : 0));
    if (!camera || !ready_) return;
    Gather(batches_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);  // the view's z mirror flips winding; closed meshes need no culling
    glUseProgram(program_.id());
    const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // From above, a little left and in front of the cluster: the top and front faces read lit.
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 0.8f, 0.55f));
    glUniform3fv(lightDirection_, 1, glm::value_ptr(toLight));
    DrawBatch(cube_, batches_.cubes, 1.0f);
    DrawBatch(arrow_, batches_.arrows, 0.0f);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void ClusterRenderer::DrawBatch(Mesh& mesh, const std::vector<Instance>& instances, float edge) {
    if (instances.empty()) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    if (instances.size() > mesh.capacity) {
        mesh.capacity = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.capacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glUniform1f(edgeAmount_, edge);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
}
