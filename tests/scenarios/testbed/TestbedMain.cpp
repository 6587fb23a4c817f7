// The game program with the test scenes added, for scenario scripts.
#include "ServicesProbe.h"
#include "TestbedScene.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    return GameApp::Run(std::vector<std::string>(argv + 1, argv + argc),
                        {RegisterTestbedScenes, RegisterServicesTestbed});
}
