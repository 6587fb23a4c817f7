// Screenshot.h -- an RGBA image of the framebuffer, top row first: read back after a frame, written to
// and read from PNG files (stb), and the pixel queries the screenshot checks make.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // Reads the current GL framebuffer (width x height pixels).
    static Screenshot Capture(int width, int height);
    // False (with one log line) when the file cannot be written or read.
    bool WritePng(const std::string& path) const;
    static bool ReadPng(const std::string& path, Screenshot& out);

    // The colour at a screen point with the engine's bottom-left origin, channels 0..1.
    glm::vec3 At(int x, int yFromBottom) const;
    // How many distinct colours the image holds, counting at most `cap`; a blank image has one.
    size_t DistinctColours(size_t cap) const;
};
