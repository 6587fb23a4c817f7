// The game program.
#include "app/GameApp.h"

int main(int argc, char** argv) {
    return GameApp::Run(std::vector<std::string>(argv + 1, argv + argc), {});
}
