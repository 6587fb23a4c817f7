// BlockFlash.h -- the brief flash of a piece that held another back: a tapped piece whose way out it blocks
// makes it light up for 0.2 s, so that the player sees what is in the way even when the blocked piece moves
// along the line of sight. The flash writes kStrength x `amount` to the piece's look (PieceLook::flash),
// which the renderer mixes the piece's colour toward white by; the game only starts the flash.
#pragma once

#include "platform/engine/Component.h"

class BlockFlash : public Component {
public:
    static constexpr float kSeconds = 0.2f;
    // How far toward white the colour goes at the flash's height.
    static constexpr float kStrength = 0.6f;

    // Starts the flash on `piece` (adding the component when it has none); a flash still running starts
    // over from dark.
    static void Start(GameObject& piece);

    // 0 at rest, up to 1 halfway through a flash; the look follows it.
    float amount() const { return amount_; }

private:
    void Set(float amount);

    float amount_ = 0.0f;
};
