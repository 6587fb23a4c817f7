// PhysicsEdits.h -- a running count of the edits that the physics world's sync reads besides transform
// moves: a collider's boxes or trigger flag, a rigid body's kind, mass or centre of mass, and colliders and
// bodies joining or leaving the world. With no edit and no transform moved since the last sync, the next one
// has nothing to do, so the queries between two frames (the path tests of every piece) share one sync.
#pragma once

#include <cstdint>

class PhysicsEdits {
public:
    static void Note() { ++count_; }
    static uint64_t Count() { return count_; }

private:
    static inline uint64_t count_ = 0;
};
