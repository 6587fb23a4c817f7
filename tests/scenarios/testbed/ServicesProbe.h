// ServicesProbe.h -- a test scene that talks to the local platform services the way the game's managers do,
// so that scenario scripts can steer the services and check what reached them.
#pragma once

class SceneManager;

// Registers "TestbedServices" by name only.
void RegisterServicesTestbed(SceneManager& scenes);
