// TempFolder.h -- the shared temporary folder (tests/common/TempDir.h) with the file helpers the platform
// tests use: write a file, read it back whole or by lines.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"

class TempFolder : public TempDir {
public:
    // Writes `text` to a file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};
