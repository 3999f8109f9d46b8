// The opponent search: the timeline of flashing faces, the drawn character and the hand-over to the
// round, all with scripted draws.
#include "VersusFixture.h"

#include "engine/services/JavaBridge.h"
#include "foundation/ZEPADS.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioCall;
using engine::Sprite;

using VersusSearchTest = VersusTest;

// The character permutation of the build, the ten flashed faces, then the opponent.
const std::vector<int> kOrder = {3, 1, 4, 8, 5, 2, 7, 6};
const std::vector<int> kFlashes = {2, 5, 5, 1, 8, 3, 7, 4, 6, 2};
constexpr int kOpponent = 6;

std::vector<int> Script() {
    std::vector<int> draws = kOrder;
    draws.insert(draws.end(), kFlashes.begin(), kFlashes.end());
    draws.push_back(kOpponent);
    return draws;
}

// The flashed face now in the popup (a face that is neither the player's nor the opponent's icon).
Sprite* FlashedFace(Multiplayer* m) {
    Sprite* found = nullptr;
    for (engine::Node* child : m->connectPopup->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite == nullptr || sprite == m->playerIcon || sprite == m->opponentIcon) continue;
        if (sprite->getImageName().rfind("MltIconC", 0) == 0) found = sprite;
    }
    return found;
}

TEST_F(VersusSearchTest, FacesFlashTenTimesThenTheDrawnOpponentConnectsAndTheRoundFollows) {
    Boot();
    MUSIC = 0; // the search sounds follow the music switch, not the sound switch
    SOUND = 1;
    Random().scriptInt(1, 8, Script());
    D().newAudioCalls();
    int interstitials = 0;
    engine::JavaBridge::getInstance().registerStaticMethod(ZEPADS::kAdsClass, "showInterstitialAd", "()V",
                                                           [&interstitials](const std::string&) {
                                                               ++interstitials;
                                                               return 0;
                                                           });
    const double start = D().now();
    Multiplayer* m = Show(VersusPhase::OpponentSearch);
    D().newSceneChanges();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->phase, VersusPhase::OpponentSearch);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(m->characterOrder[i], kOrder[i - 1]) << i;
    EXPECT_EQ(m->opponentIcon->getScale(), 0.0f);
    EXPECT_EQ(m->connectPopup->getScale(), 1.0f); // wide-screen layout

    // The interstitial is asked for 0.1 s in.
    D().advance(0.1);
    EXPECT_EQ(interstitials, 1);

    // A face every 0.5 s, each drawn on its own, with a find sound at the music volume.
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        D().advance(start + 0.5 * k - D().now());
        Sprite* face = FlashedFace(m);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getImageName(), "MltIconC" + std::to_string(kFlashes[k - 1]) + ".png");
        EXPECT_FLOAT_EQ(face->getScale(), 1.1f);
        std::vector<AudioCall> finds = Plays(D().newAudioCalls(), "MltConnectFind.mp3");
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0].volume, 0.0f);
        EXPECT_EQ(MULT_RANDOMC_NO, 1); // not drawn yet
    }
    // Dots blink while searching.
    D().advance(start + 5.3 - D().now());
    EXPECT_TRUE(m->connectDots[0]->isVisible());

    // Connected at 5.5 s: the opponent is the one draw made then.
    D().advance(start + 5.5 - D().now());
    EXPECT_EQ(MULT_RANDOMC_NO, kOpponent);
    EXPECT_EQ(m->opponentIcon->getImageName(), "MltIconC6.png");
    EXPECT_FLOAT_EQ(m->opponentIcon->getScale(), 1.1f);
    EXPECT_EQ(m->connectText->getImageName(), "MltConnTxt1.png");
    std::vector<AudioCall> connected = Plays(D().newAudioCalls(), "MltConnected.mp3");
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].volume, 0.0f);
    EXPECT_EQ(Random().scriptedIntsLeft(1, 8), 0u);

    // The dots stop for good; the back key does nothing.
    D().back();
    D().advance(start + 6.3 - D().now());
    for (Sprite* dot : m->connectDots) EXPECT_FALSE(dot->isVisible());
    EXPECT_FLOAT_EQ(m->opponentIcon->getScale(), 1.0f);
    EXPECT_FALSE(m->touchLock);
    EXPECT_TRUE(D().newSceneChanges().empty());

    // At 6.5 s the round replaces the search with a 0.5-s fade and shows the same opponent.
    D().advance(start + 6.5 - D().now());
    std::vector<engine::SceneChange> changes = D().newSceneChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, engine::SceneChange::Kind::Replace);
    EXPECT_EQ(changes[0].to, "Multiplayer");
    EXPECT_FLOAT_EQ(changes[0].fade, 0.5f);
    EXPECT_NEAR(changes[0].time, start + 6.5, 1e-6);
    EXPECT_EQ(MULTIPLAYER_NO, 2);
    Multiplayer* round = Versus();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->phase, VersusPhase::VersusRound);
    EXPECT_EQ(round->opponentIcon->getImageName(), "MltIconC6.png");
    EXPECT_EQ(interstitials, 1);
}

TEST_F(VersusSearchTest, CharacterOrderRedrawsRepeatsUntilEveryCharacterAppearsOnce) {
    Boot();
    // Repeats are drawn again: 2 and 5 come back before the next new character.
    Random().scriptInt(1, 8, {2, 2, 5, 2, 5, 1, 3, 3, 4, 8, 8, 6, 7});
    Multiplayer* m = Show(VersusPhase::OpponentSearch);
    ASSERT_NE(m, nullptr);
    const std::vector<int> expected = {2, 5, 1, 3, 4, 8, 6, 7};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(m->characterOrder[i], expected[i - 1]) << i;
}

} // namespace
