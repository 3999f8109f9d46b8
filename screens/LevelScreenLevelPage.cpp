// The level map's level page: ten level buttons a page, the food markers, the side buttons.
#include "screens/LevelScreen.h"

#include "engine/core/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PageView.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/LevelManager.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "screens/LevelScreenShared.h"
#include "screens/PopupManager.h"

#include <algorithm>
#include <string>

using namespace engine;
using namespace levelmap;

namespace {

// Builds the level page of TRUCKNO and answers its taps. The level buttons come first, the saved
// progress is clamped to their number, and the resulting levelsDone decides how MarkLevels and
// BuildFoodMarkers dress them. A level button's tag holds its global level and opacity 254 marks
// it as done; onButtonClicked reads both to choose a popup. The side buttons go through the touch
// table to PressSide instead. Both handlers lock the map before their press animation starts.
constexpr const char* kBadgeSlot = "button  !_a";

// Centres of the ten slots inside a page, five columns in two rows. Slot 7 is the third of the
// bottom row: 7 % 5 = 2 gives x 480, and y is 120.
constexpr float kSlotX[5] = {140, 310, 480, 650, 820};
constexpr float kSlotTopY = 360;
constexpr float kSlotBottomY = 120;
constexpr Size kPageSize{960, 600};

struct MarkerImage {
    const char* image;
    Vec2 at;
    bool mirrored;
};
// The food icons pinned to one level button. Level counts across all trucks while enabledFrom
// counts within the truck, so the two must be kept in step: level 24 is the fourth of truck 2 and
// its icon is enabled from 3 levels done, when that level becomes the current one.
struct FoodMarker {
    int truck;
    int level;       // global
    int enabledFrom; // levels done of the truck
    MarkerImage first;
    MarkerImage second; // image null when there is one
};
constexpr Vec2 kMarkerAt{80, 40};
constexpr FoodMarker kFoodMarkers[] = {
    {1, 1, 0, {"Up_T1F1.png", {50, 37}, false}, {"Up_T1F2.png", {117, 52}, true}},
    {1, 4, 3, {"T1_UpChocJam.png", kMarkerAt, false}, {}},
    {1, 7, 6, {"Up_T1F4.png", kMarkerAt, false}, {}},
    {1, 10, 9, {"Up_T1F5.png", kMarkerAt, false}, {}},
    {1, 12, 11, {"Up_T1F6.png", kMarkerAt, false}, {}},
    {1, 15, 14, {"Up_T1F7.png", kMarkerAt, false}, {}},
    {2, 21, 0, {"Up_T2F1.png", {50, 37}, false}, {"Up_T2F10.png", {132, 45}, true}},
    {2, 24, 3, {"Up_T2F5.png", kMarkerAt, false}, {}},
    {2, 28, 7, {"Up_T2F3.png", kMarkerAt, false}, {}},
    {2, 32, 11, {"Up_T2F7.png", kMarkerAt, false}, {}},
    {2, 38, 17, {"Up_T2F9.png", kMarkerAt, false}, {}},
    {2, 42, 21, {"Up_T2F4.png", kMarkerAt, false}, {}},
    {2, 48, 27, {"Up_T2F8.png", kMarkerAt, false}, {}},
    {3, 61, 0, {"T3_OPFood1.png", {45, 37}, false}, {"Up_T3F9.png", {127, 40}, false}},
    {3, 64, 3, {"T3_OPFood5.png", kMarkerAt, false}, {}},
    {3, 68, 7, {"Up_T3F2.png", kMarkerAt, false}, {}},
    {3, 72, 11, {"Up_T3F5.png", kMarkerAt, false}, {}},
    {3, 75, 14, {"Up_T3F3.png", kMarkerAt, false}, {}},
    {3, 78, 17, {"Up_T3F8.png", kMarkerAt, false}, {}},
    {3, 83, 22, {"Up_T3F6.png", kMarkerAt, false}, {}},
    {3, 88, 27, {"Up_T3F7.png", kMarkerAt, false}, {}},
};

struct SidePlace {
    const char* skeleton;
    bool right;
    float y;
};
// Indexed by SideButton, so the rows must stay in the order of that enum. BuildSideButtons adds
// ChangeY to y.
constexpr SidePlace kSide[LevelScreen::SideCount] = {
    {"Achivement", false, 455}, {"Lvlsetting", true, 625}, {"Lvlshop", true, 465}, {"Lvladd", true, 145},
    {"Lvlreward", true, 295},   {"Lvlspin", false, 150},   {"Lvlvs", false, 300},
};

} // namespace

// The order matters: levelsDone is clamped to the number of buttons, so they must exist first, and
// the marking and the food markers both depend on levelsDone.
void LevelScreen::BuildLevelPage() {
    truckTitle = Gen.GetSprite(this, 1.0f, Format("Level_Truck%d_Tag.png", TRUCKNO),
                               Vec2(512, static_cast<float>(ChangeY) / 2.0f + 620.0f));
    Sprite* keyPanel = Gen.GetSprite(this, 1.0f, "Level_Panel_TKey.png", Vec2(512, 540));
    truckKeyLabel = Gen.createLabel(keyPanel, "0/20", kFont, Vec2(250, 28), 36, Color3B::white(), 1);

    BuildLevelButtons();

    const int levels = static_cast<int>(levelButtons.size());
    levelsDone = std::clamp(Storage::GetTruckKey(TRUCKNO), 0, levels);
    // Page index from 0 that holds the current level: 13 done gives page 1, the second. Below 10
    // the view is already on the right page, so -1 means no scroll.
    const int target = levelsDone >= 30 ? 3 : levelsDone >= 20 ? 2 : levelsDone >= 10 ? 1 : -1;
    // With every level done the target can lie past the last page, such as 20 done on a truck of
    // two pages; no scroll is started then.
    if (target >= 0 && target < static_cast<int>(pageView->getPageCount())) {
        background->runAction(
            DelayedCall::create(0.5f, [this, target] { pageView->scrollToPage(target, 0.5f); }));
    }
    truckKeyLabel->setString(Format("%d/%d", levelsDone, levels));
    MarkLevels();
    BuildFoodMarkers();
    BuildSideButtons();
}

void LevelScreen::BuildLevelButtons() {
    pageView = PageView::create();
    pageView->setContentSize(kPageSize);
    pageView->setPosition(Vec2(30, 0));
    pageView->setBounceEnabled(true);
    pageView->setIndicatorEnabled(false);

    const int levels = LevelManager::GetTotalKeyTruck(TRUCKNO);
    const int first = LevelManager::GetFirstLevel(TRUCKNO);
    if (levels >= 10) {
        // Only full pages of ten are built; 25 levels would give two pages and 20 buttons. The
        // other methods therefore go by levelButtons.size() and not by this total.
        for (int p = 0; p < levels / 10; ++p) {
            Layout* container = Layout::create(kPageSize);
            for (int slot = 0; slot < 10; ++slot) {
                // The buttons made so far give the offset, so numbering runs on across pages: with
                // a first level of 21, the first slot of the second page is level 31.
                const int level = first + static_cast<int>(levelButtons.size());
                const Vec2 at(kSlotX[slot % 5], slot < 5 ? kSlotTopY : kSlotBottomY);
                Button* button = Button::create("Level_Btn1.png", "", "Level_Btn2.png");
                button->setPosition(at);
                button->setScale(0.95f);
                button->setPressedActionEnabled(false);
                // Every level starts locked; MarkLevels enables the done ones and the current one.
                button->setEnabled(false);
                button->setTag(level);
                button->addTouchEventListener(
                    [this](Button* sender, TouchEventType type) { onButtonClicked(sender, type); });
                container->addChild(button);
                Gen.createLabel(button, Format("%.2d", level), kFont, Vec2(80, 115), 60, Color3B(150, 51, 24),
                                1);
                Sprite* like = Gen.GetSprite(button, 1.0f, "LS_BtnLike3.png", Vec2(81, 195), 1);
                // MarkLevels finds the sprite by this name and casts it without a check, so the
                // name and the node type must stay as they are.
                like->setName("like");
                levelButtons.push_back(button);
            }
            pageView->addPage(container);
        }
    }
    addChild(pageView);
}

// With 4 levels done, indices 0 to 3 become done and index 4, the fifth level, becomes the current
// one. Later buttons are left disabled.
void LevelScreen::MarkLevels() {
    const int levels = static_cast<int>(levelButtons.size());
    for (int i = 0; i < levelsDone; ++i) {
        Button* button = levelButtons[static_cast<std::size_t>(i)];
        button->setEnabled(true);
        // Looks almost the same as 255 but is the done mark that onButtonClicked tests. Any other
        // change to a level button's opacity would alter which popup it opens.
        button->setOpacity(254);
        static_cast<Sprite*>(button->getChildByName("like"))->setTexture("LS_BtnLike1.png");
    }
    // With the whole truck done there is no current level, and the index below would run past the
    // end.
    if (levelsDone >= levels) return;

    Button* current = levelButtons[static_cast<std::size_t>(levelsDone)];
    current->setEnabled(true);
    current->loadTextureNormal("Level_Btn3.png");
    static_cast<Sprite*>(current->getChildByName("like"))->setTexture("LS_BtnLike2.png");

    // Added to the page container and not to the button, at z -1, so the rays turn behind the
    // buttons and scroll with the page.
    Sprite* rays = Gen.GetSprite(current->getParent(), 0.6f, "MS_TitleRays.png", current->getPosition(), -1);
    rays->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));

    Sprite* key = Gen.GetSprite(current, 0.55f, "CMN_LP_KeyR1.png", Vec2(78, 180), 2);
    std::vector<std::string> frames;
    for (int f = 1; f <= 6; ++f) frames.push_back(Format("CMN_LP_KeyR%d.png", f));
    key->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.2f))));
}

void LevelScreen::BuildFoodMarkers() {
    const int first = LevelManager::GetFirstLevel(TRUCKNO);
    for (const FoodMarker& marker : kFoodMarkers) {
        if (marker.truck != TRUCKNO) continue;
        // A level below the truck's first one turns into a huge unsigned index, so the single size
        // check skips it along with levels past the end.
        const std::size_t index = static_cast<std::size_t>(marker.level - first);
        if (index >= levelButtons.size()) continue;
        Button* levelButton = levelButtons[index];
        for (const MarkerImage& image : {marker.first, marker.second}) {
            if (image.image == nullptr) continue;
            const std::string name = image.image;
            const float scale = name.rfind("T3_OPFood", 0) == 0 ? 0.7f : TRUCKNO == 1 ? 0.5f : 0.55f;
            Button* icon = Gen.GetButton(levelButton, scale, name, image.at);
            // A negative x scale flips the icon; the size stays the same, for example -0.5 by 0.5
            // on truck 1.
            if (image.mirrored) icon->setScaleX(-scale);
            icon->setEnabled(levelsDone >= marker.enabledFrom);
            foodMarkers.push_back(icon);
        }
    }
}

void LevelScreen::BuildSideButtons() {
    // Moves both columns 80 further out when SCALE_TYPE is 2: x becomes 1150 on the right and -125
    // on the left.
    const float shift = SCALE_TYPE == 2 ? 80.0f : 0.0f;
    taps::Group& sides = touches.Slot(SideRoute).Add();
    for (int i = 0; i < SideCount; ++i) {
        const SidePlace& place = kSide[i];
        const float x = place.right ? 1070.0f + shift : -45.0f - shift;
        SkeletonNode* skeleton = Gen.GetSpineAnimation(
            this, 1.0f, place.skeleton, Vec2(x, static_cast<float>(ChangeY) + place.y), "Stap_1");
        sideButtons[i] = skeleton;
        // Hit on the skeleton's own bounds; the first button hit wins.
        sides.On({skeleton}, [this, i] { PressSide(i); }).HitBy([skeleton](const taps::Point& point) {
            return skeleton->getLocalBounds().containsPoint(skeleton->convertToNodeSpace(point.world));
        });
    }
    sideButtons[Achievements]->setSlotAlpha(kBadgeSlot, 0.0f);

    // Plays Stap_1 once and then loops Stap_2 on track 1, starting over after the given seconds.
    // The repeat runs as an action of background, not of the skeleton.
    auto replayEvery = [this](SkeletonNode* skeleton, float seconds) {
        background->runAction(
            RepeatForever::create(Sequence::create(CallFunc::create([skeleton] {
                                                       skeleton->setAnimation(1, "Stap_1", false);
                                                       skeleton->addAnimation(1, "Stap_2", true);
                                                   }),
                                                   DelayTime::create(seconds))));
    };
    replayEvery(sideButtons[Achievements], 3.0f);
    replayEvery(sideButtons[DailyReward], 4.0f);
    schedule([this](float dt) { CheckAchiveOpen(dt); }, 0.5f, kCheckAchiveOpen);

    // The shop, daily reward, spin and free diamonds come with the first keys.
    std::vector<SideButton> parked;
    // The thresholds go with the side hints: one more button appears at 1 and at 2 keys, and from
    // 3 keys on none is parked. ShowIndication reads these positions, so a hinted button must not
    // be parked.
    if (totalKeys <= 0)
        parked = {Shop, DailyReward, LuckySpin, FreeDiamonds};
    else if (totalKeys == 1)
        parked = {DailyReward, LuckySpin, FreeDiamonds};
    else if (totalKeys == 2)
        parked = {LuckySpin, FreeDiamonds};
    for (SideButton which : parked) sideButtons[which]->setPosition(ParkPosition);
}

// Polled because the popup layer only keeps a flag; alpha 0 hides the badge slot without touching
// the rest of the skeleton.
void LevelScreen::CheckAchiveOpen(float) {
    sideButtons[Achievements]->setSlotAlpha(kBadgeSlot, popupLayer->anyAchievementClaimable ? 1.0f : 0.0f);
}

// The map is locked before the pulse so that a second tap cannot start another action while it
// plays. Each popup case hands over to LockForPopup and each pushed scene to PushAndUnlock.
void LevelScreen::PressSide(int which) {
    sfx::Play("CMNClick.mp3");
    DisableTouch();
    // The daily reward shares SceneId::Shop with the shop button, which sets PSCENENO to 1 in its
    // own case.
    if (which == DailyReward) PSCENENO = 2;
    if (which == Versus) {
        MULT_CUSTOMER_NO = 0;
        MULT_DISH_NO = 0;
        MULTIPLAYER_NO = 1;
    }
    press::PressPulse(sideButtons[which], [this, which] {
        switch (which) {
        case Achievements:
            popupLayer->ShowAchivementPop();
            LockForPopup();
            break;
        case Settings:
            popupLayer->ShowSettingPopup();
            LockForPopup();
            break;
        case Shop:
            PSCENENO = 1;
            PURCHASE_TYPE = 1;
            PushAndUnlock(SceneId::Shop, -1.0f);
            break;
        case FreeDiamonds:
            popupLayer->ShowFPPop();
            LockForPopup();
            break;
        case DailyReward:
            PushAndUnlock(SceneId::Shop, -1.0f);
            break;
        case LuckySpin:
            PushAndUnlock(SceneId::LuckySpin, 0.3f);
            break;
        case Versus:
            // Replaces this scene instead of pushing on top of it, so there is no map to unlock
            // afterwards.
            scenes::Replace(SceneId::Versus, kSceneFade);
            break;
        default:
            break;
        }
    });
}

// Acts for done and current levels alike, as locked buttons stay disabled. The level is stored in
// LEVEL before either popup is shown.
void LevelScreen::onButtonClicked(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || sender == nullptr) return;
    DisableTouch();
    LEVEL = sender->getTag();
    sfx::Play("PlaySnd2.mp3");
    // Read before the pulse and captured, so the particles and the popup follow the same answer.
    const bool completed = sender->getOpacity() == 254;
    if (!completed) Gen.PlayParAny(sender, "LevelBtnPart.plist", Gen.GetCenter(sender), false, 10, 0.2f, 0);
    // The closing 0.95 equals the scale BuildLevelButtons gives the buttons; change the two
    // together.
    press::PressPulse(
        sender,
        [this, completed] {
            if (completed)
                popupLayer->ShowNoJobPopup();
            else
                popupLayer->ShowPlayPopup();
            LockForPopup();
        },
        0.75f, 0.95f);
}
