// Every test of this executable runs with the scene directory filled, as the game starts up.
#include "meta/GameScenes.h"

#include <gtest/gtest.h>

namespace {

class GameScenesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterGameScenes(); }
};

[[maybe_unused]] ::testing::Environment* const kGameScenes =
    ::testing::AddGlobalTestEnvironment(new GameScenesEnvironment);

} // namespace
