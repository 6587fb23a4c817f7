// level_tool.cpp -- the level designer's command line: `level_tool check FILE...` validates, solves and
// rates each file and exits non-zero when any file is rejected or cannot be cleared.
#include <cstdio>
#include <string>
#include <vector>

#include "LevelRater.h"
#include "level/LevelFile.h"
#include "platform/engine/Log.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: level_tool check FILE...\n");
    return 2;
}

// Reports one file; true when it is valid and solvable.
bool Check(const std::string& path) {
    LevelLoadResult loaded = LevelFile::Load(path);
    if (!loaded.ok()) {
        std::printf("%s\n", loaded.error.c_str());
        return false;
    }
    const LevelRating rating = LevelRater::Rate(*loaded.level);
    std::printf("%s", LevelRater::Report(path, rating).c_str());
    return rating.solution.solvable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "check") return Usage();
    Log::SetEcho(false);  // the report prints each rejection itself
    bool allGood = true;
    for (int i = 2; i < argc; ++i) allGood = Check(argv[i]) && allGood;
    return allGood ? 0 : 1;
}
