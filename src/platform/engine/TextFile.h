// TextFile.h -- a whole file read into a string in one go, for the loaders of the game's data files (levels,
// settings, sprites, records). A stream copy (`text << in.rdbuf()`) moves the bytes one at a time through the
// stream's buffer; in the browser build that cost more than parsing the JSON that came out of it.
#pragma once

#include <optional>
#include <string>

class TextFile {
public:
    // The file's bytes as they are (no newline translation); nullopt when it cannot be opened or a read fails
    // (a missing file, a folder, a device error). An empty file is an empty string.
    static std::optional<std::string> Read(const std::string& path);
};
