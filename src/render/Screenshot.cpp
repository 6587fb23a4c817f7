// Screenshot.cpp -- framebuffer read-back and PNG files through stb.
#include "render/Screenshot.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/engine/Log.h"

// Turns the framebuffer into an image, moves images to and from PNG files and answers questions
// about their pixels. Capture and ReadPng fill the same tightly packed layout of four bytes a
// pixel, which WritePng, At and DistinctColours rely on. Capture reads whichever framebuffer is
// bound for reading, so it needs a current GL context and a finished drawing.
Screenshot Screenshot::Capture(int width, int height) {
    Screenshot shot;
    shot.width = std::max(width, 0);
    shot.height = std::max(height, 0);
    shot.rgba.resize(static_cast<size_t>(shot.width) * shot.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    // GL reads bottom row first; files and viewers want the top row first.
    const size_t stride = static_cast<size_t>(shot.width) * 4;
    std::vector<uint8_t> row(stride);
    // Of 5 rows, 0 and 1 trade places with 4 and 3, and the middle row stays.
    for (int y = 0; y < shot.height / 2; ++y) {
        uint8_t* a = shot.rgba.data() + y * stride;
        uint8_t* b = shot.rgba.data() + (shot.height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;  // the window is opaque
    return shot;
}

bool Screenshot::WritePng(const std::string& path) const {
    if (width <= 0 || height <= 0 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error(fmt::format("screenshot: cannot write '{}'", path));
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& path, Screenshot& out) {
    int channels = 0;
    // Asking for 4 channels makes stb expand any file to RGBA; `channels` receives the file's own
    // count and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (!pixels) {
        Log::Error(fmt::format("screenshot: cannot read '{}' as a PNG", path));
        return false;
    }
    out.rgba.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(pixels);
    return true;
}

glm::vec3 Screenshot::At(int x, int yFromBottom) const {
    const int cx = std::clamp(x, 0, std::max(width - 1, 0));
    // At height 100, yFromBottom 0 is row 99 and 99 is row 0; points outside take the nearest edge
    // pixel.
    const int cy = std::clamp(height - 1 - yFromBottom, 0, std::max(height - 1, 0));
    const size_t i = (static_cast<size_t>(cy) * width + cx) * 4;
    // An empty image ends up here and answers black.
    if (i + 2 >= rgba.size()) return glm::vec3(0.0f);
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

size_t Screenshot::DistinctColours(size_t cap) const {
    std::unordered_set<uint32_t> seen;
    // Alpha is left out of the key, and the scan stops as soon as `cap` colours are found.
    for (size_t i = 0; i + 3 < rgba.size() && seen.size() < cap; i += 4)
        seen.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
    return seen.size();
}
