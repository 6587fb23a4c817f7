// mani.h -- the developer panel's coin button: adds 100000 coins through the game manager.
#pragma once

#include "platform/engine/Component.h"

class mani : public Component {
public:
    static constexpr float kCoins = 100000.0f;
    void Mani();
};
