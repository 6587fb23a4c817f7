// levelsheet.cpp -- the levelsheet command: a contact sheet PNG of the shipped levels' clusters.
#include <iostream>
#include <string>
#include <vector>

#include "LevelSheet.h"
#include "SheetOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = SheetOptions::Parse(args, error);
    if (!options) {
        std::cerr << "levelsheet: " << error << "\n" << SheetOptions::Usage();
        return 2;
    }
    return LevelSheet(*options).Run();
}
