#include "engine/services/Log.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogLevel;

namespace {

TEST(Log, KeepsTheNewestLinesUpToItsCapacity) {
    Log::clear();
    const std::size_t oldCapacity = Log::capacity();
    Log::setCapacity(3);
    Log::info("a", "1");
    Log::warning("b", "2");
    Log::error("a", "3");
    Log::debug("a", "4");

    auto lines = Log::entries();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().message, "2");
    EXPECT_EQ(lines.front().level, LogLevel::Warning);
    EXPECT_EQ(lines.back().message, "4");
    EXPECT_EQ(Log::count("a"), 2u);
    EXPECT_EQ(Log::count(), 3u);

    Log::setCapacity(1);
    EXPECT_EQ(Log::entries().at(0).message, "4");
    Log::setCapacity(oldCapacity);
    Log::clear();
    EXPECT_EQ(Log::count(), 0u);
    EXPECT_FALSE(Log::echo());
}

} // namespace
