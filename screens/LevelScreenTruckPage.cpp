// The level map's truck page: the four trucks, their locks by keys, the locked-truck popup and
// the video icon.
#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/RandomGenerator.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "screens/LevelScreenShared.h"
#include "screens/VideoChannel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace levelmap;

namespace {

// building and tapArea are positions on the page, while foodSign and keyBubble are measured inside
// the building's own sprite, because those two are added as its children. Moving a building
// therefore carries its sign and bubble along, but its tap area has to be moved by hand.
struct TruckPlace {
    Vec2 building;
    Vec2 foodSign;
    Vec2 keyBubble;
    Vec2 tapArea;
};
constexpr TruckPlace kTrucks[4] = {
    {{52, 174}, {243, 343}, {263, 410}, {56, 191}},
    {{412, 406}, {266, 318}, {280, 370}, {437, 457}},
    {{677, 151}, {237, 370}, {235, 425}, {675, 182}},
    {{1029, 350}, {237, 285}, {225, 335}, {1025, 392}},
};
// Keys that unlock a truck: one for every level of the kitchens before it (20 for the second,
// 60 for the third).
int KeysToUnlock(int truck) {
    // Relies on levels being numbered on from kitchen to kitchen: if the third kitchen starts at
    // level 61, the two before it hold 60 levels, so 60 keys are needed.
    return LevelManager::GetFirstLevel(truck) - 1;
}

} // namespace

// The order matters: the dressing hangs on the buildings and the locks change sprites that
// BuildTrucks makes, so both must follow it. The truck taps also read lockedPanel, which
// BuildLockedTruckPopup creates, so that method must have run before the first touch arrives.
void LevelScreen::BuildTruckPage() {
    BuildTrees();
    BuildTrucks();
    BuildTruckDressing();
    ApplyTruckLocks();

    videoIcon =
        Gen.GetSprite(this, 0.0f, "Icon_YT.png",
                      Vec2(SCALE_TYPE == 2 ? 1160.0f : 1080.0f, static_cast<float>(ChangeY) + 700.0f), 0);
    // The icon is built at scale 0 and grows to 0.8 in half a second. After that it pulses to 0.9
    // and back, then rests, in a cycle of 2.6 s.
    videoIcon->runAction(Sequence::create(
        ScaleTo::create(0.5f, 0.8f),
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 0.8f),
                                               DelayTime::create(2.0f)))));
    TruckPageTaps().Slot(VideoGroup).On({videoIcon}, [this] { PressVideoIcon(); }).Local().Live();
}

void LevelScreen::BuildTrees() {
    RandomGenerator& random = RandomGenerator::getInstance();
    // Trees sway gently, each starting after its own delay.
    struct TreePlace {
        Vec2 at;
        int z;
    };
    const TreePlace firstKind[12] = {{{150, 520}, 0}, {{245, 560}, 0}, {{590, 600}, 0}, {{700, 560}, 0},
                                     {{830, 600}, 0}, {{930, 560}, 0}, {{-40, 420}, 0}, {{260, 300}, 0},
                                     {{880, 250}, 0}, {{990, 130}, 0}, {{470, 60}, 0},  {{-60, 40}, 0}};
    // The last three trees, along the bottom edge, have z 1 so that they are drawn in front of the
    // trees with z 0.
    const TreePlace secondKind[11] = {{{200, 470}, 0}, {{650, 520}, 0}, {{770, 480}, 0}, {{60, 560}, 0},
                                      {{340, 250}, 0}, {{950, 600}, 0}, {{540, 280}, 0}, {{850, 140}, 0},
                                      {{300, 30}, 1},  {{560, 20}, 1},  {{930, 20}, 1}};
    // One sway lasts 4 s: 1 s to one side, 2 s across to the other and 1 s back upright. It ends
    // at 0 degrees, so the repeat starts without a jump.
    auto sway = [](Sprite* tree, float delay, float degrees) {
        tree->runAction(Sequence::create(
            DelayTime::create(delay), RepeatForever::create(Sequence::create(RotateTo::create(1.0f, -degrees),
                                                                             RotateTo::create(2.0f, degrees),
                                                                             RotateTo::create(1.0f, 0.0f)))));
    };
    for (const TreePlace& place : firstKind) {
        Sprite* tree = Gen.GetSprite(this, 1.0f, "Level_Tree1.png", place.at, place.z);
        // The anchor sits low in the picture, so the tree turns about its foot and the crown does
        // the moving. With the anchor in the middle, the foot would slide over the ground.
        tree->setAnchorPoint(Vec2(0.5f, 0.15f));
        sway(tree, random.randomFloat(1.1f, 2.9f), 3.0f);
    }
    for (const TreePlace& place : secondKind) {
        Sprite* tree = Gen.GetSprite(this, 1.0f, "Level_Tree2.png", place.at, place.z);
        tree->setAnchorPoint(Vec2(0.45f, 0.15f));
        sway(tree, random.randomFloat(0.9f, 2.2f), 2.0f);
    }
}

// Nearly all parts of a truck are children of its building, so the press animation, which scales
// only the building, moves them together. The array counts from 0, while picture names and
// handlers use n, from 1 to 4.
void LevelScreen::BuildTrucks() {
    RandomGenerator& random = RandomGenerator::getInstance();
    for (int i = 0; i < 4; ++i) {
        const int n = i + 1;
        Truck& truck = trucks[i];
        truck.building = Gen.GetSprite(this, 1.0f, Format("LS_NHB%d.png", n), kTrucks[i].building);
        const Vec2 centre = Gen.GetCenter(truck.building);
        // The fourth truck gets no glow, so its pointer must not be used. ApplyTruckLocks keeps to
        // this by choosing among the first three.
        if (n <= 3) {
            truck.glow = Gen.GetSprite(truck.building, 1.0f, Format("LS_NHOG%d.png", n), centre, 1);
            truck.glow->setVisible(false);
        }
        truck.front = Gen.GetSprite(truck.building, 1.0f, Format("LS_NHF%d.png", n), centre, 1);
        Gen.GetSprite(truck.building, 1.0f, Format("LS_NHLmp%d.png", n), centre, 1);
        truck.foodSign =
            Gen.GetSprite(truck.building, 1.0f, Format("LS_NHFood%d.png", n), kTrucks[i].foodSign, 1);
        if (n == 4) truck.foodSign->setVisible(false);

        truck.banner = Gen.GetSprite(truck.building, 1.2f, Format("LS_B%d_1.png", n), centre, 2);
        std::vector<std::string> frames;
        for (int f = 1; f <= 7; ++f) frames.push_back(Format("LS_B%d_%d.png", n, f));
        // Each banner draws its own random frame delay, which keeps the four from flipping in
        // step.
        truck.banner->runAction(RepeatForever::create(
            Animate::create(Animation::create(frames, random.randomFloat(0.3f, 0.6f)))));
        Sprite* bannerText = Gen.GetSprite(truck.banner, 1.0f, Format("LS_NHFTxt%d_2.png", n),
                                           Gen.GetCenter(truck.banner), -1);
        bannerText->setVisible(false);

        // Key bubble: keys against the truck's need, or "Coming Soon!" on the fourth.
        truck.keyBubble = Gen.GetSprite(truck.building, 0.0f, "LS_KPop.png", kTrucks[i].keyBubble, 1);
        truck.keyBubble->setAnchorPoint(Vec2(0.7f, 0.0f));
        if (n == 4) {
            truck.keyLabel = Gen.createLabel(truck.keyBubble, "Coming \nSoon!", kFont, Vec2(90, 55), 24,
                                             Color3B(140, 60, 31), 1);
            truck.keyLabel->setHorizontalAlignment(TextHAlignment::Center);
            truck.keyLabel->setScale(0.95f);
        } else {
            Gen.GetSprite(truck.keyBubble, 1.0f, "Level_FoodTruckKey.png",
                          Gen.GetCenter(truck.keyBubble) + Vec2(-45, 5), 1);
            // Truck 1 has no need of its own and borrows the second truck's number; its bubble is
            // hidden just below. The text is fixed here, so keys gained later show only when the
            // page is built again.
            const int need = KeysToUnlock(n == 3 ? 3 : 2);
            truck.keyLabel = Gen.createLabel(truck.keyBubble, Format("%d/%d", totalKeys, need), kFont,
                                             Vec2(112, 55), 26, Color3B(140, 60, 31), 1);
        }
        if (n == 1) truck.keyBubble->setVisible(false);
        // The bubbles pop up one after another, as the wait grows with n: 0.4 s for the second
        // truck, 0.6 s for the third and 0.8 s for the fourth.
        truck.keyBubble->runAction(Sequence::create(DelayTime::create(0.2f * static_cast<float>(n)),
                                                    EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
        if (n == 4) {
            // Runs beside the pop-up action above. That one is over after 0.8 + 0.5 = 1.3 s, so
            // the wiggle that starts at 2 s finds the bubble at full size.
            truck.keyBubble->runAction(Sequence::create(
                DelayTime::create(2.0f),
                RepeatForever::create(Sequence::create(
                    RotateTo::create(0.15f, -5), RotateTo::create(0.3f, 5), RotateTo::create(0.15f, 0),
                    RotateTo::create(0.15f, -5), RotateTo::create(0.3f, 5), RotateTo::create(0.15f, 0),
                    DelayTime::create(3.0f)))));
        }

        // An invisible rectangle that only marks where the truck can be tapped. It belongs to the
        // page and not to the building, so the press animation does not change its size.
        truck.tapArea = Gen.GetSprite(this, 1.0f, "CMN_DmySquare.png", kTrucks[i].tapArea, 100);
        truck.tapArea->setScale(1.2f, 1.5f);
        truck.tapArea->setVisible(false);
        // The fourth truck gets no tap handler, so OpenLockedPopup only has to know the second and
        // third.
        if (n <= 3) {
            TruckPageTaps()
                .Slot(TrucksGroup)
                .When([this] { return lockedPanel->getTag() == LockedClosed; })
                .On({truck.tapArea},
                    [this, n] {
                        // The tag leaves LockedClosed at once, before the press animation has run,
                        // so a second tap on any truck fails the condition above. For an unlocked
                        // truck the tag stays at LockedOpening, as the scene is about to be
                        // replaced.
                        lockedPanel->setTag(LockedOpening);
                        PressTruck(n);
                    })
                .Local();
        }
    }
}

// Pieces hung on a building use its coordinates and shrink with it when it is pressed. The pot
// added to the page itself stands still.
void LevelScreen::BuildTruckDressing() {
    Gen.GetSprite(trucks[0].building, 1.0f, "LS_HShd1.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[2].building, 1.0f, "LS_HShd3.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[3].building, 1.0f, "LS_HShd4.png", Vec2(165, 20), -1);
    Gen.GetSprite(trucks[0].building, 1.0f, "LS_LevelSTree.png", Vec2(20, 60), 1);
    Gen.GetSprite(trucks[2].building, 1.0f, "LS_LevelSTreeC.png", Vec2(310, 60), 1);
    Gen.GetSprite(trucks[1].building, 1.0f, "LS_NHFpot1.png", Vec2(30, 40), 1);
    Gen.GetSprite(this, 1.0f, "LS_NExtPot.png", Vec2(560, 330), 1);
    Gen.GetSprite(trucks[3].building, 1.0f, "LS_NHLmp4.png", Vec2(40, 150), 1);
}

// Puts trucks 2 to 4 into their locked look first, then opens those the keys pay for. The first
// truck is never touched by the locking, and the fourth has no branch that opens it.
void LevelScreen::ApplyTruckLocks() {
    // Locks: only the keys decide, nothing of the unlock is saved.
    trucks[1].front->setTexture("LS_NHF2Blk.png");
    trucks[2].front->setTexture("LS_NHF3Blk.png");
    trucks[3].front->setTexture("LS_NHF4Blk.png");
    trucks[1].foodSign->setTexture("LS_NHFood2Blk.png");
    trucks[2].foodSign->setTexture("LS_NHFood3Blk.png");
    // The opacity is the lock itself and not just a look: PressTruck treats a front at 255 as
    // unlocked, and 254 can't be told from it by eye. A fade or other opacity change on a front
    // would change what a tap does.
    for (int i = 1; i < 4; ++i) trucks[i].front->setOpacity(254);

    // JumpBy with a zero offset makes the sign hop 20 units on the spot. The waits differ per
    // truck, giving cycles of 4.84, 4.64 and 4.74 s, so the signs drift apart instead of hopping
    // together.
    auto bounce = [](Sprite* sign, float firstWait, float lastWait) {
        sign->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(firstWait), JumpBy::create(0.6f, Vec2(0, 0), 20.0f, 1),
            ScaleTo::create(0.12f, 1.03f), ScaleTo::create(0.12f, 1.0f), DelayTime::create(lastWait))));
    };
    bounce(trucks[0].foodSign, 1.0f, 3.0f);
    int highest = 1;
    // Having exactly the needed number is enough. With needs of 20 and 60, 45 keys open the second
    // truck and leave the third locked with "45/60" on its bubble.
    if (totalKeys >= KeysToUnlock(2)) {
        highest = 2;
        trucks[1].keyBubble->setVisible(false);
        trucks[1].front->setTexture("LS_NHF2.png");
        trucks[1].foodSign->setTexture("LS_NHFood2.png");
        trucks[1].front->setOpacity(255);
        bounce(trucks[1].foodSign, 1.3f, 2.5f);
        // Tested inside the second truck's branch, so the third can never be open while the second
        // is locked.
        if (totalKeys >= KeysToUnlock(3)) {
            highest = 3;
            trucks[2].keyBubble->setVisible(false);
            trucks[2].front->setTexture("LS_NHF3.png");
            trucks[2].foodSign->setTexture("LS_NHFood3.png");
            trucks[2].front->setOpacity(255);
            bounce(trucks[2].foodSign, 1.1f, 2.8f);
        }
    }
    // Only the furthest unlocked truck glows. highest runs from 1 to 3, which are the trucks that
    // have a glow sprite.
    Sprite* glow = trucks[highest - 1].glow;
    glow->setVisible(true);
    glow->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.03f), ScaleTo::create(0.5f, 1.0f))));
}

// Builds the popup once, out of sight: the dimmer with opacity 0 and the panel with scale 0. The
// panel's tag holds the popup's state and runs from closed through opening, open and closing back
// to closed; the title and text set here are replaced by OpenLockedPopup.
void LevelScreen::BuildLockedTruckPopup() {
    lockedDimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", Vec2(512, 384), 10);
    lockedDimmer->setOpacity(0);
    lockedPanel = Gen.GetSprite(this, 0.0f, "LevelNPop.png", Vec2(512, 384), 10);
    lockedPanel->setTag(LockedClosed);
    lockedTitle = Gen.createLabel(lockedPanel, "NEW TRUCK", kFont, Vec2(239, 486), 42, Color3B::white(), 1);
    lockedTitle->enableOutline(Color4B(0, 0, 0, 100), 2);
    lockedText = Gen.createLabel(lockedPanel, "You need 20 keys to unlock this truck", kFont, Vec2(240, 140),
                                 32, popup::kNumberBrown, 1);
    // Wraps the text at a width of 450; a height of 0 leaves the number of lines free.
    lockedText->setDimensions(450, 0);
    lockedText->setHorizontalAlignment(TextHAlignment::Center);
    lockedOk = Gen.GetSprite(lockedPanel, 1.0f, "LevelNPopOk.png", Vec2(237, 50), 1);
    // While the popup is not closed nothing under it answers; OK only once it stands open.
    TruckPageTaps()
        .Slot(LockedPopupGroup)
        .When([this] { return lockedPanel->getTag() != LockedClosed; })
        .On({lockedOk},
            [this] {
                sfx::Play("CMNClick.mp3");
                // Set before the pulse starts, so a second tap on OK no longer meets the
                // LockedOpen condition and the popup is closed only once.
                lockedPanel->setTag(LockedClosing);
                press::PressPulse(lockedOk, [this] { CloseLockedPopup(); });
            })
        .When([this] { return lockedPanel->getTag() == LockedOpen; })
        .HitBy([this](const taps::Point& point) {
            // The button sits inside the panel and not directly on the page, so the page's local
            // point is turned back into a world point before the test.
            return press::Hits(lockedOk, convertToWorldSpace(point.local));
        });
}

taps::Route& LevelScreen::TruckPageTaps() {
    return touches.Slot(TruckPageRoute).When([this] { return page == Page::Trucks; }).Exclusive();
}

// Both outcomes wait for the same press animation, 0.2 s down and 0.5 s back. On a locked truck
// the panel then needs another 0.5 s to grow, so OK starts to answer about 1.2 s after the tap.
void LevelScreen::PressTruck(int n) {
    Truck& truck = trucks[n - 1];
    auto press = [&truck](std::function<void()> then) {
        truck.building->runAction(Sequence::create(ScaleTo::create(0.2f, 0.95f),
                                                   EaseElasticOut::create(ScaleTo::create(0.5f, 1.0f), 0.3f),
                                                   CallFunc::create(std::move(then))));
    };
    if (truck.front->getOpacity() == 255) {
        touchLock = true;
        Gen.PlayParAny(truck.front, "TruckPlayBtn.plist", Gen.GetCenter(truck.front), false, 2, 0.2f, 0);
        sfx::Play("PlaySnd2.mp3");
        // Both globals are set before the new level map is created, so they are in place when it
        // is built.
        CSCENENO = 2;
        TRUCKNO = n;
        press([] { scenes::Replace(SceneId::LevelMap, kSceneFade); });
        return;
    }
    press([this, n] { OpenLockedPopup(n); });
}

// The key counts are written out in these texts, while the lock itself uses KeysToUnlock. If the
// number of levels per kitchen changes, the texts must be changed with it.
void LevelScreen::OpenLockedPopup(int n) {
    if (n == 2) {
        lockedPanel->setTexture("LS_NKeyPop2.png");
        lockedTitle->setString("Burger Shop");
        lockedText->setString("You need 20 keys to unlock this burger shop");
    } else {
        lockedPanel->setTexture("LS_NKeyPop3.png");
        lockedTitle->setString("Noodle Shop");
        lockedText->setString("You need 60 keys to unlock this noodle shop");
    }
    // Stops a fade that may still be running, so that two fades don't pull the opacity in
    // different directions.
    lockedDimmer->stopAllActions();
    lockedDimmer->runAction(FadeTo::create(0.2f, 255));
    // The tag becomes LockedOpen only at the end of the growth, which is what lets OK answer.
    // Without that last step the popup could not be closed and the trucks would stay blocked.
    lockedPanel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                                            EaseBackOut::create(ScaleTo::create(0.5f, 1.2f)),
                                            CallFunc::create([this] { lockedPanel->setTag(LockedOpen); })));
}

void LevelScreen::CloseLockedPopup() {
    lockedDimmer->stopAllActions();
    // The wait and the fade add up to 0.5 s, the time the panel takes to shrink, so both are gone
    // at the same moment. The trucks answer again once the tag is back at LockedClosed.
    lockedDimmer->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.2f, 0)));
    lockedPanel->runAction(Sequence::create(CallFunc::create([] { sfx::Play("PopupClose.mp3"); }),
                                            EaseBackIn::create(ScaleTo::create(0.5f, 0.0f)),
                                            CallFunc::create([this] { lockedPanel->setTag(LockedClosed); })));
}

void LevelScreen::PressVideoIcon() {
    sfx::Play("CMNClick.mp3");
    videoIcon->setOpacity(254);
    // No callback is passed, because nothing waits for the pulse: the web page is opened in this
    // same call.
    press::PressPulse(videoIcon, {}, 0.6f, 0.8f);
    Platform::getInstance().openURL(Links::VideoChannel);
    videoIcon->setOpacity(255);
}
