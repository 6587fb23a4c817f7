// TestbedScene.h -- a small scene for exercising the scenario runner's engine words: it reacts to keys,
// the pointer, focus and time by writing store keys and showing objects.
#pragma once

class SceneManager;

// Registers "Testbed" at build index 0, and "TestbedOther" and "DeadlockLevel" (a level scene of two pieces
// that block each other) by name only.
void RegisterTestbedScenes(SceneManager& scenes);
