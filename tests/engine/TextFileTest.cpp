// TextFileTest.cpp -- a whole file read in one go: every byte as it is on disk (no newline translation, NULs
// kept, more than one read's worth), an empty file as an empty text, and no text at all for a missing file or
// a folder, so the loaders above it keep their "cannot be read" lines.
#include "platform/engine/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/TempDir.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TextFileTest, ReadsEveryByteAsItIsOnDisk) {
    TempDir dir;
    std::string large;
    for (int i = 0; i < 50000; ++i) large += static_cast<char>('a' + i % 26);
    const std::string withNul("{\"a\":\r\n1}\0tail", 14);
    for (const std::string& bytes : {std::string(), std::string("x"), withNul, large, large + "\n"}) {
        const std::string path = dir.File("file.json");
        Write(path, bytes);
        const std::optional<std::string> text = TextFile::Read(path);
        ASSERT_TRUE(text.has_value()) << bytes.size();
        EXPECT_EQ(*text, bytes) << bytes.size();
    }
}

TEST(TextFileTest, AMissingFileOrAFolderGivesNoText) {
    TempDir dir;
    EXPECT_FALSE(TextFile::Read(dir.File("absent.json")).has_value());
    EXPECT_FALSE(TextFile::Read(dir.Path().string()).has_value());
    EXPECT_FALSE(TextFile::Read("").has_value());
}

}  // namespace
