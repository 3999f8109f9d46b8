// The start hook and the application object's own duties: a second start hook must leave the
// running game's audio alone, the GL context request, and ending the audio when the last
// application goes.
#include "GameDriverFixture.h"

#include "engine/core/Application.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JavaBridge.h"
#include "foundation/GameApplication.h"

#include <string>
#include <vector>

namespace {

using engine::testkit::Driver;

using StartHookTest = GameDriverTest;

int MainLogLines(Driver& d) {
    int n = 0;
    for (const engine::LogEntry& line : d.logLines()) n += line.tag == "main" ? 1 : 0;
    return n;
}

bool Ended(const std::vector<engine::AudioCall>& calls) {
    for (const engine::AudioCall& call : calls) {
        if (call.op == engine::AudioOp::End) return true;
    }
    return false;
}

TEST_F(StartHookTest, ASecondStartHookReplacesTheApplicationAndKeepsAudioWorking) {
    Driver& d = Boot();
    d.advance(1.0);
    engine::Application* first = engine::ApplicationOwner::get();
    ASSERT_NE(dynamic_cast<GameApplication*>(first), nullptr);
    const int music = d.audioCalls()[0].id;

    GameStartHook(engine::JavaBridge::getInstance().env());

    engine::Application* second = engine::ApplicationOwner::get();
    ASSERT_NE(dynamic_cast<GameApplication*>(second), nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GameApplication::LiveCount(), 1); // the earlier one is gone
    EXPECT_EQ(MainLogLines(d), 2);

    // The music goes on and the audio engine was not ended under it.
    EXPECT_FALSE(Ended(d.audioCalls()));
    EXPECT_EQ(engine::AudioEngine::getInstance().track(music)->state, engine::AudioState::Playing);

    // The new object drives the same game: background and foreground still pause and resume.
    second->applicationDidEnterBackground();
    EXPECT_EQ(engine::AudioEngine::getInstance().track(music)->state, engine::AudioState::Paused);
    second->applicationWillEnterForeground();
    EXPECT_EQ(engine::AudioEngine::getInstance().track(music)->state, engine::AudioState::Playing);
    d.advance(3.0);
    EXPECT_EQ(d.sceneLog().back().to, "MainScreen");

    // When the last application goes (the process ends), the audio engine is ended.
    engine::ApplicationOwner::reset();
    EXPECT_EQ(GameApplication::LiveCount(), 0);
    EXPECT_TRUE(Ended(d.audioCalls()));
}

TEST_F(StartHookTest, RequestsItsGLContext) {
    engine::GLContextAttrs odd;
    odd.redBits = odd.greenBits = odd.blueBits = odd.alphaBits = 1;
    odd.depthBits = odd.stencilBits = 0;
    odd.multisamplingCount = 4;
    engine::Application::setGLContextAttrs(odd);
    {
        GameApplication app;
        app.initGLContextAttrs();
    }
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
    engine::Application::setGLContextAttrs(engine::GLContextAttrs());
    engine::AudioEngine::resetInstance();
}

} // namespace
