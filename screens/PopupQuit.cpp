/*
 * Asks for confirmation before leaving a level and carries out the quit. Closing hands control
 * back to the pause popup, while OK takes the life, plays the heart animation and replaces the
 * scene once the button's pulse ends. The dimmer is left untouched in both directions, because the
 * pause popup has already faded it in.
 */
#include "screens/PopupQuit.h"

#include "screens/PopupManager.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

using namespace engine;

namespace popup {

void QuitPopup::Build() {
    MakePanel("CMN_QT_Popup.png");
    taps::Group& buttons = Route(QuitRoute).Add();
    ok = Gen.GetSprite(panel, 0.0f, "CMN_QT_Popok.png", Vec2(230, 60), 1);
    buttons.On({ok}, [this] { Confirm(); });
    close = MakeCloseButton(Vec2(450, 395));
    buttons.On({close}, [this] {
        Press(close, PressSound::Close, true, [this] {
            HandOver(panel);
            layer.ShowPause();
        });
    });
    heart = Gen.GetSprite(panel, 1.0f, "CMN_QT_H1.png", Vec2(230, 225), 1);
    // Anchored at the bottom centre, like the two halves that later take its place, so they appear
    // exactly over it and tilt about its lower tip.
    heart->setAnchorPoint(Vec2(0.5f, 0.0f));
}

void QuitPopup::Show() {
    // Opens over the pause popup's dimmer.
    heart->setVisible(true);
    Opening opening;
    opening.fadeDimmer = false;
    opening.popIn = {ok, close};
    Open(std::move(opening));
}

void QuitPopup::Confirm() {
    // Set first, so a second tap during the pulse cannot take another life.
    panel->setTag(PopupTagState::Busy);
    Storage::SetLife(Storage::GetTotalLife() - 1);
    BreakHeart();
    // The order inside matters: stopAll after StartMusic would silence the new music too.
    press::PressPulse(ok, [] {
        AudioEngine::getInstance().stopAll();
        StartMusic();
        ZEPADS::ShowInterstitialAd();
        IS_PAUSE = false;
        scenes::Replace(SceneId::LevelMap, 0.5f);
    });
}

void QuitPopup::BreakHeart() {
    // The heart breaks in two and a "-1" rises from it.
    heart->setVisible(false);
    const Vec2 heartAt = heart->getPosition();
    const char* halves[2] = {"CMN_QT_H2.png", "CMN_QT_H3.png"};
    const float turns[2] = {-10.0f, 10.0f};
    for (int i = 0; i < 2; ++i) {
        Sprite* half = Gen.GetSprite(panel, 1.0f, halves[i], heartAt, 2);
        half->setAnchorPoint(Vec2(0.5f, 0.0f));
        half->runAction(RotateBy::create(0.15f, turns[i]));
    }
    sfx::Play("lifelose.mp3");
    Label* minusOne = MakeLabel(panel, "-1", heartAt + Vec2(0, 50), 38, Color3B::white(), 3);
    minusOne->enableOutline(Color4B(0, 0, 0, 200), 3);
    // The label rises for 0.3 s, starts fading at 0.25 s and removes itself at 0.35 s.
    minusOne->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.3f, Vec2(0, 30)),
                                       Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.1f, 0))),
                         RemoveSelf::create()));
}

} // namespace popup
