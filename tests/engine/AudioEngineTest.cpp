/*
 * Checks the audio engine's bookkeeping: the ids it hands out, the state of each track, and a log
 * of calls stamped with a time the test controls. Every test plays sounds through the one shared
 * engine and then reads the result back from track(), playingIds() or calls(). The fixture
 * replaces that engine before each test, so ids start again at 1, and installs a clock that moves
 * only when a test sets it. The later tests push far past the limits on effects, finished tracks
 * and logged calls to show what is kept and what is dropped.
 */
#include "engine/services/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioOp;
using engine::AudioState;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::resetInstance();
        // The time source holds a pointer to this fixture, so the reset in TearDown() is needed to
        // drop it before the fixture is destroyed.
        audio().setTimeSource([this] { return clock; });
    }
    void TearDown() override { AudioEngine::resetInstance(); }
    AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Dereferences without a check, so the id must belong to a track the engine still keeps. For
    // an unknown or forgotten id track() gives null.
    AudioState stateOf(int id) { return audio().track(id)->state; }

    double clock = 0;
};

TEST_F(AudioEngineTest, PlayReturnsIncreasingIdsAndTracksEachSound) {
    int music = audio().play("BGMUSIC.mp3", true, 1.0f);
    int tap = audio().play("ServePick.mp3", false, 0.0f);
    // A volume above 1 is cut down to 1, as checked on the track below.
    int loud = audio().play("PopupOpen.mp3", false, 3.0f);
    EXPECT_GT(music, 0);
    EXPECT_LT(music, tap);
    EXPECT_LT(tap, loud);

    const engine::AudioTrack* t = audio().track(music);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->file, "BGMUSIC.mp3");
    EXPECT_TRUE(t->loop);
    EXPECT_EQ(t->state, AudioState::Playing);
    EXPECT_EQ(stateOf(tap), AudioState::Playing) << "volume 0 is still a play";
    EXPECT_EQ(audio().track(loud)->volume, 1.0f);
    EXPECT_EQ(audio().track(999), nullptr);
}

TEST_F(AudioEngineTest, StopOfZeroOrUnknownIdDoesNothing) {
    int a = audio().play("a.mp3");
    int b = audio().play("b.mp3");
    audio().stop(0);
    audio().stop(-4);
    audio().stop(12345);
    // Ids 0, -4 and 12345 match no track, so both sounds go on playing and are listed in the order
    // they were started.
    EXPECT_EQ(audio().playingIds(), (std::vector<int>{a, b}));

    audio().stop(a);
    audio().stop(a);
    EXPECT_EQ(stateOf(a), AudioState::Stopped);
    EXPECT_EQ(audio().playingIds(), std::vector<int>{b});
    // Two plays and five stops, counting the three that matched nothing and the second stop of the
    // same sound.
    EXPECT_EQ(audio().calls().size(), 7u) << "every stop is logged, found or not";
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllTouchOnlyWhatTheyShould) {
    int music = audio().play("BGMUSIC.mp3", true);
    int stopped = audio().play("done.mp3");
    audio().stop(stopped);

    audio().pauseAll();
    EXPECT_EQ(stateOf(music), AudioState::Paused);
    int during = audio().play("PopupOpen.mp3");
    EXPECT_EQ(stateOf(during), AudioState::Playing) << "a play after pauseAll still plays";

    audio().resumeAll();
    EXPECT_EQ(stateOf(music), AudioState::Playing);
    EXPECT_EQ(stateOf(stopped), AudioState::Stopped);
    // A second resume finds nothing paused and must leave the playing music as it is.
    audio().resumeAll();
    EXPECT_EQ(stateOf(music), AudioState::Playing);

    audio().stopAll();
    EXPECT_TRUE(audio().playingIds().empty());
    // Stopped is final: resumeAll() acts on paused tracks, and stopAll() has left none of those.
    audio().resumeAll();
    EXPECT_TRUE(audio().playingIds().empty()) << "resume does not bring back stopped sounds";
}

TEST_F(AudioEngineTest, EndStopsEverythingAndLaterPlaysStillWork) {
    int first = audio().play("BGMUSIC.mp3", true);
    audio().end();
    EXPECT_EQ(stateOf(first), AudioState::Stopped);
    int again = audio().play("BGMUSIC.mp3", true);
    // end() silences the engine but does not restart the numbering, so an id kept from before
    // cannot point at a newer sound.
    EXPECT_GT(again, first) << "ids are never reused";
    EXPECT_EQ(stateOf(again), AudioState::Playing);
}

TEST_F(AudioEngineTest, CallsAreLoggedWithTheVirtualTime) {
    clock = 1.5;
    int id = audio().play("T2_wrongtap.mp3", false, 1.0f);
    clock = 2.25;
    audio().pauseAll();
    clock = 4.0;
    audio().stop(id);

    const auto& calls = audio().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, AudioOp::Play);
    EXPECT_EQ(calls[0].time, 1.5);
    EXPECT_EQ(calls[0].id, id);
    EXPECT_EQ(calls[0].file, "T2_wrongtap.mp3");
    EXPECT_EQ(calls[1].op, AudioOp::PauseAll);
    EXPECT_EQ(calls[1].time, 2.25);
    EXPECT_EQ(calls[2].op, AudioOp::Stop);
    EXPECT_EQ(calls[2].time, 4.0);
    // The start time stays that of the play, although the track was stopped at 4.0.
    EXPECT_EQ(audio().track(id)->startTime, 1.5);

    audio().clearCalls();
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_NE(audio().track(id), nullptr) << "clearing the log keeps the tracks";
}

// A long session keeps the music, the most recent effects and the most recently finished tracks.
TEST_F(AudioEngineTest, OldEffectsFinishAndOldFinishedTracksAreForgotten) {
    const int music = audio().play("BGMUSIC.mp3", true);
    std::vector<int> effects;
    for (std::size_t i = 0; i < AudioEngine::kMaxEffects; ++i) effects.push_back(audio().play("tap.mp3"));
    // The looping music does not use up one of the kMaxEffects places, hence one more than the
    // limit.
    EXPECT_EQ(audio().playingIds().size(), AudioEngine::kMaxEffects + 1);

    // One more effect than there are channels finishes the oldest one.
    const int extra = audio().play("tap.mp3");
    EXPECT_EQ(stateOf(effects.front()), AudioState::Stopped);
    EXPECT_EQ(stateOf(extra), AudioState::Playing);
    EXPECT_EQ(audio().playingIds().size(), AudioEngine::kMaxEffects + 1);

    // Thousands of sounds later: the music still plays, the table stays small, the recent stays.
    int stoppedLast = 0;
    for (int i = 0; i < 5000; ++i) {
        const int id = audio().play("serve.mp3");
        // Stops every third sound and remembers its id. The last one stopped is number 4998, with
        // one more play after it, so it is among the newest finished tracks and must still be
        // found below.
        if (i % 3 == 0) audio().stop(stoppedLast = id);
    }
    EXPECT_EQ(stateOf(music), AudioState::Playing);
    // The bound adds up the music, the effects that may play at once and the finished tracks that
    // are kept. The music is the oldest track of all, yet it must not be dropped to make room.
    EXPECT_LE(audio().tracks().size(), 1 + AudioEngine::kMaxEffects + AudioEngine::kKeptFinished);
    EXPECT_EQ(audio().track(effects.front()), nullptr) << "forgotten";
    EXPECT_EQ(stateOf(stoppedLast), AudioState::Stopped);

    audio().stopAll();
    EXPECT_EQ(stateOf(music), AudioState::Stopped) << "finished effects do not push the music out";
    EXPECT_TRUE(audio().playingIds().empty());
}

// Readers keep the number of the next call they want: they get every call once, in order, while
// the log drops what is old; one that falls too far behind is told on stderr.
TEST_F(AudioEngineTest, ReadersGetEveryCallOnceWhileTheLogStaysBounded) {
    // callsSince() takes this by reference and moves it past the calls it returns, so the same
    // variable has to be passed each time.
    std::size_t reader = 0;
    std::vector<int> seen;
    for (std::size_t i = 0; i < 3 * AudioEngine::kMaxCalls; ++i) {
        audio().play("tap.mp3");
        // Reads after every 1000 plays, often enough that nothing is dropped between two reads.
        // The read after the loop collects what is left when the total is no multiple of 1000.
        if (i % 1000 == 999) {
            for (const AudioCall& c : audio().callsSince(reader)) seen.push_back(c.id);
        }
        ASSERT_LE(audio().calls().size(), AudioEngine::kMaxCalls);
    }
    for (const AudioCall& c : audio().callsSince(reader)) seen.push_back(c.id);
    ASSERT_EQ(seen.size(), 3 * AudioEngine::kMaxCalls);
    // Ids start at 1 after the reset and each play makes one call, so position i must hold id i +
    // 1. A lost, repeated or swapped call would break the match.
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int>(i) + 1);
    EXPECT_TRUE(audio().callsSince(reader).empty());

    // Far behind: what is kept, and a line on stderr about the rest.
    std::size_t late = 0;
    ::testing::internal::CaptureStderr();
    const std::vector<AudioCall> kept = audio().callsSince(late);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kept.size(), audio().calls().size());
    EXPECT_EQ(kept.front().id, audio().calls().front().id);
    EXPECT_NE(err.find("dropped"), std::string::npos) << err;

    // After clearCalls, everything that follows is new to every reader.
    audio().clearCalls();
    const int next = audio().play("after.mp3");
    // This reader had already read everything. Clearing must not leave its number pointing past
    // the new call, nor hand it older ones.
    const std::vector<AudioCall> after = audio().callsSince(reader);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, next);
}

TEST_F(AudioEngineTest, ResetRestartsIdsAndForgetsTheTimeSource) {
    audio().play("a.mp3");
    AudioEngine::resetInstance();
    clock = 9;
    EXPECT_EQ(audio().play("b.mp3"), 1);
    // The clock stands at 9, but the new engine no longer asks it and stamps the call with 0.
    EXPECT_EQ(audio().calls().at(0).time, 0.0);
}

} // namespace
