/*
 * Checks the static log, which keeps lines up to a capacity, dropping the oldest first, and can
 * echo them to stderr from a chosen level. Its state outlives a test, so each test clears it and
 * puts back what it changed.
 */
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
    // Four lines went in with room for three, so "1" is gone and tag "a" keeps "3" and "4".
    EXPECT_EQ(Log::count("a"), 2u);
    EXPECT_EQ(Log::count(), 3u);

    Log::setCapacity(1);
    EXPECT_EQ(Log::entries().at(0).message, "4");
    Log::setCapacity(oldCapacity);
    Log::clear();
    EXPECT_EQ(Log::count(), 0u);
    EXPECT_FALSE(Log::echo());
}

TEST(Log, EchoesFromItsLevelWithTheToolsPrefix) {
    Log::clear();
    testing::internal::CaptureStderr();
    Log::setEcho(true, LogLevel::Warning, "galley: ");
    Log::debug("java", "no static method");
    Log::info("store", "shown");
    Log::warning("settings", "save file kept aside");
    Log::error("files", "disk full\nsecond line");
    Log::setEcho(true);
    Log::info("store", "plain");
    Log::setEcho(false);
    Log::error("files", "not echoed");
    // A line break inside a message becomes a space, keeping one output line per entry. Without a
    // prefix the echo uses the short "[I]" form.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "galley: warning: settings: save file kept aside\n"
                                                      "galley: error: files: disk full second line\n"
                                                      "[I] store: plain\n");
    // Every line is kept, echoed or not.
    EXPECT_EQ(Log::count(), 6u);
    Log::clear();
}

} // namespace
