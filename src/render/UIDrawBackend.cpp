// UIDrawBackend.cpp -- the UI program, the per-layer buffers and the draw of each list's commands.
#include "render/UIDrawBackend.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "render/UIPatchWriter.h"

namespace {

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUV;
centroid out vec2 vAtlasUV;
out vec4 vColour;
void main() {
    vUV = aUV;
    vAtlasUV = aUV;
    vColour = aColour;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The atlas holds coverage only; the colour comes from the vertex (ImGui's white-texel convention). Texture
// coordinates from kFirstShapeU on are a UIShapes patch's shape coordinates instead (see UIPatchWriter):
// the coverage is then the pixel's distance inside the unit circle (and outside a ring's inner edge),
// over one pixel, so a rounded edge is smooth at any size. The two kinds are told apart by a branch that is
// the same for every pixel of a triangle (a patch's u never comes near kFirstShapeU, even a pixel beyond
// its edge), so its derivatives are well defined, and a software rasteriser runs only the side a triangle
// takes: glyphs, plain rects and the middles of panels skip the distance. The atlas is read at a centroid
// coordinate: with multisampling, a pixel that a glyph's quad covers only at an edge sample would otherwise
// read the atlas at the pixel's centre, outside the glyph's box, and show a sliver of its neighbour there.
// The shapes keep the centre coordinate, whose derivatives stay exact.
std::string FragmentShader() {
    const auto number = [](float value) { return std::to_string(value); };
    return R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUV;
centroid in vec2 vAtlasUV;
in vec4 vColour;
out vec4 fragColour;
const float kFirstShapeU = )" +
           number(UIPatchWriter::kFirstShapeU) + R"(;
const float kShapeOffset = )" +
           number(UIPatchWriter::kShapeOffset) + R"(;
const float kInnerStride = )" +
           number(UIPatchWriter::kInnerStride) + R"(;
const float kInnerSteps = )" +
           number(static_cast<float>(UIPatchWriter::kInnerSteps)) + R"(;
void main() {
    float coverage;
    if (vUV.x < kFirstShapeU) {
        coverage = texture(uTexture, vAtlasUV).r;
    } else {
        float step = floor(vUV.y / kInnerStride);
        float d = length(vec2(vUV.x, vUV.y - kInnerStride * step) - kShapeOffset);
        float pixel = max(length(vec2(dFdx(d), dFdy(d))), 1e-6);
        float shape = clamp((1.0 - d) / pixel + 0.5, 0.0, 1.0);
        float inner = step > 0.0 ? clamp((d - step / kInnerSteps) / pixel + 0.5, 0.0, 1.0) : 1.0;
        coverage = shape * inner;
    }
    fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
)";
}

template <typename T>
bool Holds(const std::vector<T>& held, const ImVector<T>& list) {
    return held.size() == static_cast<size_t>(list.Size) &&
           (held.empty() || std::memcmp(held.data(), list.Data, held.size() * sizeof(T)) == 0);
}

}  // namespace

UIDrawBackend::~UIDrawBackend() {
    for (Layer& layer : layers_) {
        if (layer.vao) glDeleteVertexArrays(1, &layer.vao);
        if (layer.vertices) glDeleteBuffers(1, &layer.vertices);
        if (layer.indices) glDeleteBuffers(1, &layer.indices);
    }
    if (font_) glDeleteTextures(1, &font_);
}

void UIDrawBackend::Compile() {
    if (!program_.id()) program_.Start("ui", kVertexShader, FragmentShader().c_str());
}

bool UIDrawBackend::Init(ImFontAtlas& atlas) {
    Compile();
    if (!program_.Finish()) return false;
    projection_ = program_.Uniform("uProjection");
    texture_ = program_.Uniform("uTexture");

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));
    // The pixels live on in the texture; the atlas keeps only the glyph table.
    atlas.ClearTexData();

    for (Layer& layer : layers_) {
        glGenVertexArrays(1, &layer.vao);
        glGenBuffers(1, &layer.vertices);
        glGenBuffers(1, &layer.indices);
        glBindVertexArray(layer.vao);
        glBindBuffer(GL_ARRAY_BUFFER, layer.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, layer.indices);
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        PointAttributes(0);
    }
    glBindVertexArray(0);
    const bool ok = glGetError() == GL_NO_ERROR;
    if (!ok) Log::Error("render: the UI buffers or font texture could not be made");
    return ok;
}

// Attributes start at `firstVertex`: a list past 65536 vertices draws its later commands from an offset,
// which GLES 3.0 (no base-vertex draw) takes as a shifted attribute start.
void UIDrawBackend::PointAttributes(size_t firstVertex) {
    const GLsizei stride = sizeof(ImDrawVert);
    const size_t base = firstVertex * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

bool UIDrawBackend::Upload(Layer& layer, const ImDrawList& list) {
    if (Holds(layer.heldVertices, list.VtxBuffer) && Holds(layer.heldIndices, list.IdxBuffer)) return false;
    layer.heldVertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
    layer.heldIndices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
    // New storage for each upload: the driver may still be reading the previous frame's list.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.heldVertices.size() * sizeof(ImDrawVert)),
                 layer.heldVertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(layer.heldIndices.size() * sizeof(ImDrawIdx)),
                 layer.heldIndices.data(), GL_DYNAMIC_DRAW);
    return true;
}

void UIDrawBackend::Render(const ImDrawList& list, int layerIndex, int width, int height) {
    uploaded_ = false;
    if (layerIndex < 0 || layerIndex >= kLayers || width <= 0 || height <= 0 || list.CmdBuffer.empty())
        return;
    Layer& layer = layers_[static_cast<size_t>(layerIndex)];

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_.id());
    // Window pixels (top-left origin) to clip space.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float projection[16] = {2.0f / w, 0, 0,     0, 0,     -2.0f / h, 0, 0,
                                  0,        0, -1.0f, 0, -1.0f, 1.0f,      0, 1.0f};
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(layer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, layer.vertices);
    uploaded_ = Upload(layer, list);

    unsigned int vertexOffset = 0;
    GLuint boundTexture = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        const ImVec4& clip = cmd.ClipRect;
        if (clip.z <= clip.x || clip.w <= clip.y) continue;
        glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(h - clip.w),
                  static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
        const auto texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
        if (texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = texture);
        if (cmd.VtxOffset != vertexOffset) PointAttributes(vertexOffset = cmd.VtxOffset);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                       sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }
    if (vertexOffset != 0) PointAttributes(0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}
