// ServicesInitializer.h -- starts the services platform that the in-app purchase service runs on, with a
// named environment, as soon as its object is created; nothing waits for the outcome, and a failure is
// one error line.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class ServicesInitializer : public Component {
public:
    // The environment passed to the services platform (the scene sets the build's setting).
    std::string environment = "production";

    void Awake() override;
};
