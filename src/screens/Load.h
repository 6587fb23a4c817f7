// Load.h -- the boot step: a first launch goes straight into the first level, every later launch to the map.
#pragma once

#include "platform/engine/Component.h"

class Load : public Component {
public:
    static constexpr int kMapIndex = 2;
    static constexpr int kFirstLevelIndex = 3;

    void Start() override;
};
