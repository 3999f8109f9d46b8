/*
 * Checks that the engine's version text is not empty.
 */
#include "engine/core/Version.h"

#include <gtest/gtest.h>

#include <string>

TEST(EngineVersion, IsSet) {
    EXPECT_FALSE(std::string(engine::engineVersion()).empty());
}
