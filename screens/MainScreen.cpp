/*
 * Builds the main menu and turns taps into scene changes, the settings popup or outside pages.
 * OnTouchBegan passes each touch to the routes set up by the build methods, and an exclusive route
 * holds the menu back while the global touchLock is set. Play and versus set that lock and change
 * the scene when their pulse ends. Settings sets it too, and CheckPopClose, run every frame,
 * releases it after the popup has closed. A skeleton button's opacity also says whether it answers
 * taps.
 */
#include "screens/MainScreen.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameScene.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/SceneInput.h"
#include "foundation/Sfx.h"
#include "foundation/UiScale.h"
#include "foundation/ZEPADS.h"
#include "screens/PopupManager.h"
#include "screens/VideoChannel.h"

using namespace engine;

namespace {

constexpr const char* kCheckPopClose = "MainScreen::CheckPopClose";
constexpr float kSceneFade = 0.5f;
constexpr uint8_t kLive = 255;
// Looks the same as 255 on screen but fails the comparison with kLive, so a button can be switched
// off without a visible change.
constexpr uint8_t kNotLive = 254;

// A skeleton button's attention replay: its intro once, then its idle loop.
void Replay(SkeletonNode* skeleton) {
    skeleton->setAnimation(1, "Stap_1", false);
    // Queued on the same track, so the loop starts when the intro has finished. The next replay's
    // setAnimation cuts the loop off.
    skeleton->addAnimation(1, "Stap_2", true);
}

// skeletonAt is the start of the slide, off to the right, and tapAt is where the button ends up.
// Play starts at x 1480 and moves 600 to the left, to 880, close to its tap area at 890; changing
// one position means changing the other.
struct ButtonPlace {
    const char* skeleton;
    Vec2 skeletonAt;
    float timeScale;
    const char* tapImage;
    Vec2 tapAt;
    float slideDelay;
};

// The order must match the button indices Play, MoreGames and Versus and the list of handlers in
// BuildButtons, since all of them are joined by index only.
constexpr ButtonPlace kButtons[MainScreen::ButtonCount] = {
    {"Play_b", {1480, 268}, 0.8f, "MS_PlayBtn.png", {890, 323}, 0.7f},
    {"More_games_m", {1480, 150}, 1.0f, "MS_MoreBtn.png", {890, 200}, 0.9f},
    {"vs", {1486, 28}, 0.8f, "MS_VsBtn.png", {894, 80}, 1.1f},
};

} // namespace

Scene* MainScreen::createScene() {
    return GameScene::create(MainScreen::create());
}

MainScreen* MainScreen::create() {
    return makeInit<MainScreen>();
}

bool MainScreen::init() {
    InstallInput();
    ApplyUiScale(this);
    BuildScenery();
    BuildButtons();

    popupLayer = PopupManager::create();
    if (popupLayer == nullptr) return false;
    addChild(popupLayer, 10);

    // Comes after the other build steps because it hangs the particles on the play button and runs
    // its action on the background.
    BuildTail();
    return true;
}

void MainScreen::InstallInput() {
    touches.Slot(LockRoute).When([this] { return touchLock; }).Exclusive();
    // The back key ends the application, whatever the menu is doing.
    InstallSceneInput(
        this, [this](Touch& touch) { return OnTouchBegan(touch); },
        [](int key) {
            if (key == KeyCode::Back) Director::getInstance()->end();
        });
}

void MainScreen::BuildScenery() {
    background = Gen.GetSprite(this, 1.0f, "MS_bckbg.png", Vec2(512, 384));

    RandomGenerator& random = RandomGenerator::getInstance();
    for (Sprite*& sparkle : sparkles) {
        sparkle = Gen.GetSprite(this, 0.0f, "CMN_StarPart.png", ParkPosition);
        const float r1 = random.randomFloat(0.0f, 1.0f);
        const float r2 = random.randomFloat(0.0f, 1.0f);
        const float r3 = random.randomFloat(0.0f, 1.0f);
        // The random parts are drawn once per sparkle, so each keeps its own rhythm, with a cycle
        // between 3.4 and 5.4 s and a full size between 0.6 and 0.8.
        sparkle->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.0f + r1), ScaleTo::create(1.0f, 0.8f - 0.2f * r2), DelayTime::create(0.3f),
            ScaleTo::create(0.6f, 0.0f), DelayTime::create(0.5f + r3))));
    }

    chef = Gen.GetSpineAnimation(this, 1.0f, "KPW_main", Vec2(155, -189), "Stap_1");
    // The three clips play once each, so the restart has to wait for their summed length. A clip
    // added to the chain must be added to this sum as well, or the restart would cut it off.
    const float chefCycle = chef->getAnimationDuration("Stap_1") + chef->getAnimationDuration("Stap_2") +
                            chef->getAnimationDuration("Stap_3");
    background->runAction(RepeatForever::create(Sequence::create(CallFunc::create([this] {
                                                                     chef->setAnimation(1, "Stap_1", false);
                                                                     chef->addAnimation(1, "Stap_2", false);
                                                                     chef->addAnimation(1, "Stap_3", false);
                                                                 }),
                                                                 DelayTime::create(chefCycle))));

    title = Gen.GetSpineAnimation(this, 0.0f, "titel", Vec2(745, 410), "Stap_1");
    // The title has scale 0 until this fires, then appears at full size together with the start of
    // its intro.
    title->runAction(DelayedCall::create(0.5f, [this] {
        title->setScale(0.8f);
        Replay(title);
    }));

    // Tested after the skeleton buttons.
    taps::Group& corners = touches.Slot(MenuRoute).Slot(CornerButtons).Ending();
    // SCALE_TYPE 2 moves both corner icons 80 units outwards: this one from 1090 to 1170, the
    // video icon from -46 to -126.
    settingsButton =
        Gen.GetSprite(this, 1.0f, "MS_SettingBtn.png",
                      Vec2(SCALE_TYPE == 2 ? 1170.0f : 1090.0f, static_cast<float>(ChangeY) + 700.0f));
    corners.On({settingsButton}, [this] { PressSettings(); }).Local();

    videoIcon = Gen.GetSprite(this, 0.0f, "Icon_YT.png",
                              Vec2(SCALE_TYPE == 2 ? -126.0f : -46.0f, static_cast<float>(ChangeY) + 686.0f));
    videoIcon->runAction(Sequence::create(
        ScaleTo::create(0.5f, 0.8f),
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 0.8f),
                                               DelayTime::create(2.0f)))));
    corners.On({videoIcon}, [this] { PressVideoIcon(); }).Local().Live();

    versusComing = Gen.GetSprite(this, 0.0f, "MS_VsComing.png", Vec2(748, 115));
    versusComing->setAnchorPoint(Vec2(1.0f, 0.4f));
}

void MainScreen::BuildButtons() {
    taps::Group& buttons = touches.Slot(MenuRoute).Slot(SkeletonButtons).Ending();
    const std::function<void()> kPress[ButtonCount] = {[this] { PressPlay(); }, [this] { PressMoreGames(); },
                                                       [this] { PressVersus(); }};
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonPlace& place = kButtons[i];
        SkeletonNode* skeleton =
            Gen.GetSpineAnimation(this, 0.8f, place.skeleton, place.skeletonAt, "Stap_2");
        Replay(skeleton);
        skeleton->setTimeScale(place.timeScale);
        // Keeps the button from answering during its slide. The zero-length FadeIn after the slide
        // raises the opacity to 255, which makes play live after 0.7 + 0.3 = 1.0 s, more games
        // after 1.2 s and versus after 1.4 s.
        skeleton->setOpacity(kNotLive);
        mainMenuButton[i] = skeleton;

        tapSprite[i] = Gen.GetSprite(this, 0.8f, place.tapImage, place.tapAt);
        tapSprite[i]->setVisible(false);
        // The tap area answers only while the skeleton in front of it is live.
        buttons.On({tapSprite[i]}, kPress[i])
            .When([skeleton] { return skeleton->getOpacity() == kLive; })
            .Local();

        // Slides in, becomes live, and on play and versus replays its intro now and then.
        std::vector<FiniteTimeActionPtr> steps = {DelayTime::create(place.slideDelay),
                                                  EaseBackOut::create(MoveBy::create(0.3f, Vec2(-600, 0))),
                                                  FadeIn::create(0.0f)};
        auto replay = CallFunc::create([skeleton] { Replay(skeleton); });
        // Play repeats its intro every 5 s and versus every 6 s. The endless step is added last,
        // as nothing placed after it would get its turn.
        if (i == Play)
            steps.push_back(RepeatForever::create(
                Sequence::create(DelayTime::create(0.5f), replay, DelayTime::create(4.5f))));
        else if (i == Versus)
            steps.push_back(RepeatForever::create(
                Sequence::create(DelayTime::create(2.0f), replay, DelayTime::create(4.0f))));
        skeleton->runAction(Sequence::createWithVector(std::move(steps)));
    }
}

void MainScreen::BuildTail() {
    SkeletonNode* play = mainMenuButton[Play];
    tailParticle = ParticleSystem::create("BtnTailParticles.plist");
    // As a child of the button, the emitter uses the button's own coordinates, so the path below
    // holds wherever the button slides.
    play->addChild(tailParticle, 10);
    tailParticle->stopSystem();

    // Round the play button's edge: along the top, down the right, back along the bottom, up the left.
    const int w = static_cast<int>(play->getContentSize().width);
    const int h = static_cast<int>(play->getContentSize().height);
    // The path has one point per unit, with each corner entered twice. A button of 100 by 50 gives
    // 101 + 51 + 101 + 51 = 304 points. Even a size of 0 by 0 gives four, so the modulo below
    // never divides by zero.
    for (int x = 0; x <= w; ++x) tailPath.emplace_back(static_cast<float>(x), static_cast<float>(h));
    for (int y = h; y >= 0; --y) tailPath.emplace_back(static_cast<float>(w), static_cast<float>(y));
    for (int x = w; x >= 0; --x) tailPath.emplace_back(static_cast<float>(x), 0.0f);
    for (int y = 0; y <= h; ++y) tailPath.emplace_back(0.0f, static_cast<float>(y));
    tailIndex = 0;

    background->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create([this] {
                                                   tailParticle->setPosition(tailPath[tailIndex]);
                                                   // Moves on five points at a time and wraps round:
                                                   // with 304 points, index 300 is followed by 305 %
                                                   // 304 = 1.
                                                   tailIndex = (tailIndex + 5) % tailPath.size();
                                               }),
                                               DelayTime::create(0.001f))));
}

bool MainScreen::OnTouchBegan(Touch& touch) {
    const Vec2 point = convertToNodeSpace(touch.getLocation());
    touches.Dispatch({touch.getLocation(), point});
    // The touch is claimed whether or not a button was hit.
    return true;
}

void MainScreen::PressPlay() {
    SkeletonNode* play = mainMenuButton[Play];
    // Blocks a second tap on this button, while touchLock holds back the others. Neither is undone
    // here, because the scene is replaced when the pulse ends.
    play->setOpacity(kNotLive);
    touchLock = true;
    sfx::Play("PlaySnd2.mp3");
    Gen.PlayParAny(this, "MSPlayBtn.plist", tapSprite[Play]->getPosition(), false, 1, 0.2f, 0);
    play->runAction(Sequence::create(press::PulseAction(0.6f, 0.8f), CallFunc::create([] {
                                         scenes::Replace(SceneId::LevelMap, kSceneFade);
                                     })));
}

// The menu stays on screen, so touchLock is left alone and only this button is switched off. The
// FadeIn after the pulse makes it live again.
void MainScreen::PressMoreGames() {
    SkeletonNode* more = mainMenuButton[MoreGames];
    more->setOpacity(kNotLive);
    sfx::Play("CMNClick.mp3");
    ZEPADS::ShowMoreGames();
    more->runAction(Sequence::create(press::PulseAction(0.6f, 0.8f), FadeIn::create(0.0f)));
}

void MainScreen::PressVersus() {
    SkeletonNode* versus = mainMenuButton[Versus];
    versus->setOpacity(kNotLive);
    sfx::Play("CMNClick.mp3");
    touchLock = true;
    // These globals are set at once, before the pulse, so they are in place when the versus scene
    // is created.
    MULT_CUSTOMER_NO = 0;
    MULT_DISH_NO = 0;
    MULTIPLAYER_NO = 1;
    versus->runAction(Sequence::create(press::PulseAction(0.6f, 0.8f), CallFunc::create([] {
                                           scenes::Replace(SceneId::Versus, kSceneFade);
                                       })));
}

void MainScreen::PressSettings() {
    touchLock = true;
    sfx::Play("CMNClick.mp3");
    settingsButton->runAction(press::PulseAction(0.6f, 0.8f));
    popupLayer->ShowSettingPopup();
    // An interval of 0 runs the check every frame. It relies on popupOpen being set by the time of
    // the first check; otherwise the menu would be unlocked under the open popup.
    schedule([this](float dt) { CheckPopClose(dt); }, 0.0f, kCheckPopClose);
}

void MainScreen::PressVideoIcon() {
    sfx::Play("CMNClick.mp3");
    videoIcon->setOpacity(kNotLive);
    // The page opens only after the pulse, and the icon gets its full opacity back after that.
    videoIcon->runAction(Sequence::create(press::PulseAction(0.6f, 0.8f), CallFunc::create([] {
                                              Platform::getInstance().openURL(Links::VideoChannel);
                                          }),
                                          FadeIn::create(0.0f)));
}

void MainScreen::CheckPopClose(float) {
    if (popupLayer->popupOpen) return;
    // Must use the same key as the schedule call in PressSettings, or the check would go on and
    // keep clearing touchLock, even while a scene change is waiting for its pulse.
    unschedule(kCheckPopClose);
    touchLock = false;
}
