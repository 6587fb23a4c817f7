// PeerSeams.cpp -- the level tests' link seams for the level screen, turning, hints and analytics funnel:
// reaching one fails the running test.
#include <gtest/gtest.h>

#define LEVEL_SEAM_REACHED(what) ADD_FAILURE() << what " reached"
#include "common/LevelPeerSeams.h"
