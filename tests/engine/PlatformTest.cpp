/*
 * Checks that the shared Platform object keeps what it is told and records links and texture
 * purges whether or not a handler is installed to act on them. Both requests also leave log lines
 * tagged "platform". The fixture drops the instance around every test and clears the log first, so
 * the exact counts hold in whatever order the tests run.
 */
#include "engine/services/Platform.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

using engine::Platform;
using engine::TargetPlatform;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::resetInstance();
        engine::Log::clear();
    }
    void TearDown() override { Platform::resetInstance(); }
    Platform& platform() { return Platform::getInstance(); }
};

TEST_F(PlatformTest, DefaultsAreAnAndroidPhoneAndCanBeSet) {
    EXPECT_EQ(platform().targetPlatform(), TargetPlatform::Android);
    EXPECT_EQ(platform().appVersion(), "1.0");
    EXPECT_EQ(platform().frameSize().width, 1280.0f);
    EXPECT_EQ(platform().frameSize().height, 720.0f);

    platform().setTargetPlatform(TargetPlatform::Linux);
    platform().setFrameSize(1799.9f, 1080.0f);
    platform().setAppVersion("2.3.1");
    EXPECT_EQ(platform().targetPlatform(), TargetPlatform::Linux);
    EXPECT_EQ(platform().frameSize().width, 1799.9f);
    EXPECT_EQ(platform().appVersion(), "2.3.1");
}

TEST_F(PlatformTest, LinksAreLoggedAndOnlyOpenedByAHandler) {
    EXPECT_TRUE(platform().openURL("https://example.org/privacy"));
    EXPECT_EQ(platform().openedURLs(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_EQ(engine::Log::count("platform"), 1u);

    std::string opened;
    platform().setURLHandler([&](const std::string& url) {
        opened = url;
        return false;
    });
    // The handler's answer becomes the result, and the link is recorded even when that answer is
    // false.
    EXPECT_FALSE(platform().openURL("https://example.org/store"));
    EXPECT_EQ(opened, "https://example.org/store");
    EXPECT_EQ(platform().openedURLs().size(), 2u);
}

TEST_F(PlatformTest, TexturePurgesAreLoggedAndForwarded) {
    platform().removeUnusedTextures();
    int forwarded = 0;
    platform().setTexturePurgeHandler([&] { ++forwarded; });
    platform().removeUnusedTextures();
    EXPECT_EQ(platform().unusedTexturePurges(), 2);
    // The first purge came before the handler was set, so it is counted but not forwarded.
    EXPECT_EQ(forwarded, 1);
    EXPECT_EQ(engine::Log::count("platform"), 2u);
}

} // namespace
