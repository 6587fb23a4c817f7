// TextFile.cpp -- reading a whole file with a few large reads.
#include "platform/engine/TextFile.h"

#include <array>
#include <cstdio>
#include <memory>

std::optional<std::string> TextFile::Read(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string text;
    std::array<char, 16384> chunk;
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        text.append(chunk.data(), got);
        if (got < chunk.size()) break;
    }
    // A folder opens on some systems and fails at its first read.
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}
