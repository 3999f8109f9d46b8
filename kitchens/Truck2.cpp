#include "kitchens/Truck2.h"

#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "foundation/Customer.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kCupcakeHintKey = "HINTCUPCAKE";
constexpr const char* kAutoServeHintKey = "HINTASERVE";

const Vec2 kTikkiSpot[4] = {{}, {112.0f, 104.0f}, {158.0f, 187.0f}, {198.0f, 251.0f}};
constexpr float kRowScale[4] = {1.0f, 1.0f, 0.9f, 0.8f};
const Vec2 kBurgerPlatePos[4] = {{}, {353.0f, 196.0f}, {364.0f, 281.0f}, {377.0f, 360.0f}};
const Vec2 kHotdogPlatePos[4] = {{}, {545.0f, 196.0f}, {538.0f, 281.0f}, {529.0f, 359.0f}};
const Vec2 kPanPos[4] = {{}, {880.0f, 235.0f}, {847.0f, 311.0f}, {817.0f, 380.0f}};
const Vec2 kFriesBoxPos[4] = {{}, {186.0f, 281.0f}, {203.0f, 342.0f}, {219.0f, 400.0f}};
const Vec2 kCokePos[4] = {{}, {1090.0f, 246.0f}, {1044.0f, 336.0f}, {998.0f, 427.0f}};
const Vec2 kFriesMachinePos{155.0f, 114.0f};

constexpr ToppingRule kRules[] = {
    {Truck2::ToppingCheese, DishId::Burger, DishId::CheeseBurger},
    {Truck2::ToppingTomato, DishId::Burger, DishId::TomatoBurger},
    {Truck2::ToppingTomato, DishId::CheeseBurger, DishId::CheeseTomatoBurger},
    {Truck2::ToppingCabbage, DishId::Hotdog, DishId::CabbageHotdog},
    {Truck2::ToppingSauce1, DishId::Hotdog, DishId::Sauce1Hotdog},
    {Truck2::ToppingSauce1, DishId::CabbageHotdog, DishId::CabbageSauce1Hotdog},
    {Truck2::ToppingSauce2, DishId::Hotdog, DishId::Sauce2Hotdog},
    {Truck2::ToppingSauce2, DishId::CabbageHotdog, DishId::CabbageSauce2Hotdog},
};

std::string Numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

bool IsBurger(int state) {
    return state >= DishId::Burger && state <= DishId::CheeseTomatoBurger;
}

bool IsHotdog(int state) {
    return state >= DishId::Hotdog && state <= DishId::CabbageSauce2Hotdog;
}

// Scale to (0.8, 1.2) of the base and back with an elastic ease.
void Squash(Node* node, float base, float by = 0.2f) {
    node->runAction(Sequence::create(ScaleTo::create(0.1f, base - by, base + by),
                                     EaseElasticOut::create(ScaleTo::create(0.2f, base), 0.3f)));
}

ParticleSystem* Particles(Node* parent, const char* file, Vec2 pos, int z = 2) {
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(pos);
    system->stopSystem();
    parent->addChild(system, z);
    return system;
}

} // namespace

std::span<const ToppingRule> Truck2::ToppingRules() {
    return kRules;
}

// ---- Build --------------------------------------------------------------------------------------------

void Truck2::BuildStations() {
    stoveCount = StationCount(1);
    glassCount = StationCount(2);
    plateCount = StationCount(3);
    panCount = StationCount(4);
    boxCount = StationCount(5);
    hotdogUnlocked = level >= 24;
    cheeseUnlocked = level >= 28;
    cabbageUnlocked = level >= 32;
    friesUnlocked = level >= 38;
    tomatoUnlocked = level >= 42;
    sauce1Unlocked = level >= 48;
    sauce2Unlocked = level >= 51;

    Gen.GetSprite(this, 1.0f, "T2_BgC.png", Vec2(512.0f, 384.0f), 1);
    Gen.GetSprite(this, 1.0f, "T2_BgF.png", Vec2(512.0f, 384.0f), 1);
    Gen.GetSprite(this, 1.0f, "T2_TableLeft.png", Vec2(85.0f, 169.0f), 2);
    Gen.GetSprite(this, 1.0f, "T2_TableRight.png", Vec2(835.0f, 166.0f), 2);
    dustbin = Gen.GetSprite(this, 1.0f, "T2_Dustbin.png", kDustbinPos, 6);

    auto tapArea = [this](Vec2 pos, float sx, float sy) {
        Sprite* area = Gen.GetSprite(this, 1.0f, "CMN_DmySquare.png", pos, -5);
        area->setScale(sx, sy);
        area->setOpacity(0);
        return area;
    };

    // Tikki tray and stoves.
    tikkiTray = Gen.GetSprite(this, 1.0f, "T2_TikkiBPlate.png", Vec2(-13.0f, 96.0f), 5);
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(tikkiTray, 1.0f, "T2_TikkiBPlateTk.png",
                      Vec2(50.0f + 25.0f * static_cast<float>(i), 60.0f), 1);
    tikkiTrayArea = tapArea(Vec2(-20.0f, 92.0f), 0.7f, 0.5f);
    stoveBase = Gen.GetSprite(this, 1.0f, "T2_TikkiPlate.png", Vec2(18.0f, 275.0f), 5);
    for (int s = 1; s <= 3; ++s) {
        CookStation& stove = stoves[static_cast<std::size_t>(s)];
        stove.scale = kRowScale[s];
        const Vec2 spot = kTikkiSpot[s];
        const int z = 10 - 2 * s; // stove 1 in front
        stove.node = Gen.GetSprite(stoveBase, stove.scale, Numbered("T2_TikkiStoveB%d.png", s), spot, z);
        stove.node->setTag(StationState::Idle);
        Gen.GetSprite(stoveBase, stove.scale, Numbered("T2_TikkiStoveU%d.png", s), spot, z);
        stove.placeholder =
            Gen.GetSprite(stoveBase, stove.scale, Numbered("T2_TikkiStoveL%d.png", s), spot, z);
        stove.placeholder->setVisible(s > stoveCount);
        stove.item = Gen.GetSprite(stoveBase, stove.scale, "T2_StoveTikki1.png", spot, z + 1);
        stove.item->setVisible(false);
        stove.overlay = Gen.GetSprite(stove.item, 1.0f, "T2_StoveTikki1.png", stove.item->getCenter(), 1);
        stove.overlay->setOpacity(0);
        const Vec2 layerSpot = ToLayer(stoveBase, spot);
        stove.dial.Build(this, layerSpot + Vec2(-55.0f, 35.0f), 7);
        stove.fire = Particles(stoveBase, "T2_TkFire.plist", spot, z);
        stove.sizzle = Particles(stoveBase, "T2_TikkiPar.plist", spot, z + 1);
        stove.burn = Particles(stoveBase, "T2_TikkiBurn.plist", spot, z + 1);
        RegisterPausable(stove.dial.back);
        RegisterPausable(stove.dial.timer);
        RegisterPausable(stove.overlay);
    }

    // Bun table.
    bunTable = Gen.GetSprite(this, 1.0f, "T2_BurgerTPlt.png", Vec2(459.0f, 119.0f), 5);
    burgerBuns[0] = Gen.GetSprite(bunTable, 1.0f, "T2_tblBurger.png", Vec2(90.0f, 72.0f), 1);
    burgerBuns[1] = Gen.GetSprite(bunTable, 1.0f, "T2_tblBurger.png", Vec2(145.0f, 73.0f), 1);
    burgerBuns[1]->setRotation(15.0f);
    hotdogBuns[0] = Gen.GetSprite(bunTable, 1.0f, "T2_tblhotdog.png", Vec2(284.0f, 76.0f), 1);
    hotdogBuns[1] = Gen.GetSprite(bunTable, 1.0f, "T2_tblhotdog.png", Vec2(320.0f, 69.0f), 1);
    burgerBunArea = tapArea(Vec2(370.0f, 90.0f), 0.7f, 0.5f);
    hotdogBunArea = tapArea(Vec2(554.0f, 95.0f), 0.7f, 0.5f);

    // Plates. They hold their state in their tags; a bare burger bun (101) shares its number with the
    // shared hint pointer's tag, so the plates sit under a holder, away from any search of the
    // layer's own children for that tag.
    plateHolder = Node::create();
    addChild(plateHolder, 5);
    for (int p = 1; p <= 3; ++p) {
        for (const bool hotdog : {false, true}) {
            LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
            plate.scale = kRowScale[p];
            plate.node = Gen.GetSprite(plateHolder, plate.scale, "T2_TablePlate.png",
                                       hotdog ? kHotdogPlatePos[p] : kBurgerPlatePos[p], 5);
            plate.node->setTag(PlateState::Empty);
            plate.food = Gen.GetSprite(plate.node, 1.0f, hotdog ? "T2_PHotdog1.png" : "T2_PBurger1.png",
                                       hotdog ? Vec2(71.0f, 53.0f) : Vec2(75.0f, 66.0f), 1);
            plate.food->setVisible(false);
            plate.node->setVisible(p <= plateCount && (!hotdog || hotdogUnlocked));
        }
    }

    // Sausage tray, stove and pans.
    sausageTray = Gen.GetSprite(this, 1.0f, "T2_SsgTray.png", Vec2(968.0f, 85.0f), 5);
    for (int i = 0; i < 6; ++i)
        Gen.GetSprite(sausageTray, 1.0f, "T2_BTraySsg.png",
                      Vec2(45.0f + 18.0f * static_cast<float>(i), 55.0f), 1);
    Gen.GetSprite(sausageTray, 1.0f, "T2_SsgTrayC.png", Vec2(90.0f, 20.0f), 2);
    sausageTrayArea = tapArea(Vec2(966.0f, 89.0f), 0.7f, 0.5f);
    Sprite* sausageStove = Gen.GetSprite(this, 1.0f, "T2_SsgStove.png", Vec2(886.0f, 298.0f), 4);
    for (int s = 1; s <= 3; ++s) {
        CookStation& pan = pans[static_cast<std::size_t>(s)];
        pan.scale = 1.0f;
        const Vec2 inStove = sausageStove->convertToNodeSpace(convertToWorldSpace(kPanPos[s]));
        Gen.GetSprite(sausageStove, 1.0f, "T2_SsgStoveOn.png", inStove, 1);
        pan.placeholder = Gen.GetSprite(sausageStove, 1.0f, "T2_SsgStoveL.png", inStove, 2);
        const bool used = hotdogUnlocked && s <= panCount;
        pan.placeholder->setVisible(!used);
        pan.node = Gen.GetSprite(this, 0.98f, "T2_SasgPan.png", kPanPos[s], 5);
        pan.node->setTag(StationState::Idle);
        pan.node->setVisible(used);
        pan.oil = Gen.GetSprite(pan.node, 0.0f, "T2_SasgPanO.png", pan.node->getCenter(), 1);
        pan.item = Gen.GetSprite(pan.node, 1.0f, "T2_SasgPanS1.png", Vec2(77.0f, 37.0f), 2);
        pan.item->setVisible(false);
        pan.overlay = Gen.GetSprite(pan.item, 1.0f, "T2_SasgPanS2.png", pan.item->getCenter(), 1);
        pan.overlay->setOpacity(0);
        pan.dial.Build(this, kPanPos[s] + Vec2(70.0f, 30.0f), 7);
        pan.fire = Particles(pan.node, "T2_SsgOil_Particle.plist", Vec2(77.0f, 37.0f));
        pan.sizzle = Particles(pan.node, "T2_SasgPar.plist", Vec2(77.0f, 37.0f));
        pan.burn = Particles(pan.node, "T2_SasgBurn.plist", Vec2(77.0f, 37.0f));
        RegisterPausable(pan.dial.back);
        RegisterPausable(pan.dial.timer);
        RegisterPausable(pan.overlay);
    }
    hotdogBuns[0]->setVisible(hotdogUnlocked);
    hotdogBuns[1]->setVisible(hotdogUnlocked);
    sausageTray->setVisible(hotdogUnlocked);

    // Toppings.
    Gen.GetSprite(this, 1.0f, "T2_ToppingPlate.png", Vec2(710.0f, 278.0f), 5);
    cheesePlate = Gen.GetSprite(this, 1.0f, "T2_CheesePlt.png", Vec2(744.0f, 96.0f), 5);
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(cheesePlate, 1.0f, "T2_CheesePlt1.png",
                      Vec2(40.0f + 20.0f * static_cast<float>(i), 60.0f), 1);
    Gen.GetSprite(cheesePlate, 1.0f, "T2_CheesePlt2.png", Vec2(110.0f, 45.0f), 2);
    cheesePlate->setVisible(cheeseUnlocked);
    tomato = Gen.GetSprite(this, 1.0f, "T2_Tomato1.png", Vec2(695.0f, 238.0f), 5);
    tomato->setVisible(tomatoUnlocked);
    for (std::size_t i = 0; i < tomatoSlices.size(); ++i) {
        tomatoSlices[i] = Gen.GetSprite(
            this, 1.0f, "T2_Tomato2.png",
            Vec2(725.0f + 8.0f * static_cast<float>(i), 215.0f + 4.0f * static_cast<float>(i)), 5);
        tomatoSlices[i]->setVisible(tomatoUnlocked);
    }
    tomatoArea = tapArea(Vec2(720.0f, 222.0f), 0.6f, 0.5f);
    cabbageLeaf = Gen.GetSprite(this, 1.0f, "T2_Cableaf.png", Vec2(702.0f, 306.0f), 5);
    cabbage = Gen.GetSprite(this, 1.0f, "T2_Cabbage.png", Vec2(682.0f, 313.0f), 5);
    cabbageLeaf->setVisible(cabbageUnlocked);
    cabbage->setVisible(cabbageUnlocked);
    cabbageArea = tapArea(Vec2(700.0f, 307.0f), 0.6f, 0.45f);
    sauce1 = Gen.GetSprite(this, 1.0f, "T2_SauceBtl1.png",
                           sauce1Unlocked ? Vec2(649.0f, 402.0f) : ParkPosition, 5);
    sauce2 = Gen.GetSprite(this, 1.0f, "T2_SauceBtl2.png",
                           sauce2Unlocked ? Vec2(713.0f, 402.0f) : ParkPosition, 5);

    noSpace = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    noSpace->setVisible(false);
    blockSign = Gen.GetSprite(this, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    blockSign->setVisible(false);

    // Fries machine and boxes.
    friesMachine = Gen.GetSprite(this, 1.0f, "T2_FFMachn.png", kFriesMachinePos, 5);
    friesMachine->setTag(StationState::Idle);
    friesMachine->setVisible(friesUnlocked);
    friesLight = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnOffL.png", Vec2(98.0f, 47.0f), 1);
    friesBulb = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnOffB.png", Vec2(132.0f, 47.0f), 1);
    friesBasket = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnF1.png", friesMachine->getCenter(), 2);
    friesBasket->setVisible(false);
    friesOverlay = Gen.GetSprite(friesBasket, 1.0f, "T2_FFMachnF2.png", friesBasket->getCenter(), 1);
    friesOverlay->setOpacity(0);
    friesOil = Particles(friesMachine, "FFOil.plist", Vec2(92.0f, 119.0f));
    friesSmoke = Particles(friesMachine, "FFSmoke.plist", Vec2(85.0f, 119.0f));
    friesBurn = Particles(friesMachine, "FFSmokeBurn.plist", Vec2(85.0f, 119.0f));
    friesDial.Build(friesMachine, Vec2(24.0f, 75.0f), 3);
    friesArea = tapArea(Vec2(154.0f, 110.0f), 0.8f, 0.7f);
    for (int b = 1; b <= 3; ++b) {
        Sprite* box = Gen.GetSprite(this, 0.9f, "T2_FF1.png", kFriesBoxPos[b], 5);
        box->setTag(PlateState::Empty);
        box->setVisible(friesUnlocked && b <= boxCount);
        friesBoxes[static_cast<std::size_t>(b)] = box;
    }
    RegisterPausable(friesBasket);
    RegisterPausable(friesOverlay);
    RegisterPausable(friesDial.back);
    RegisterPausable(friesDial.timer);

    // Coke machines: hidden until they start filling.
    for (int m = 1; m <= 3; ++m) {
        CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
        machine.node = Gen.GetSprite(this, 1.0f, "T2_JuiceMachn.png", kCokePos[m], 5);
        machine.node->setVisible(false);
        machine.lever = Gen.GetSprite(machine.node, 1.0f, "T2_JML1.png", Vec2(112.0f, 63.0f), -1);
        machine.glass = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceB.png", Vec2(29.0f, 69.0f), 0);
        machine.glass->setTag(PlateState::Empty);
        machine.fill = Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJ.png", Vec2(29.0f, 69.0f), 1);
        machine.fill->setPercentage(0.0f);
        machine.fillEdge =
            Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJE.png", Vec2(29.0f, 69.0f), 1);
        machine.fillEdge->setPercentage(0.0f);
        machine.front = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceF.png", Vec2(29.0f, 69.0f), 2);
        machine.pour = Particles(machine.node, "T2_JuicePour.plist", Vec2(35.0f, 110.0f));
        machine.bubbles = Particles(machine.node, "T2_JuiceBubble.plist", Vec2(115.0f, 40.0f), -1);
        machine.bubbles->resetSystem();
        RegisterPausable(machine.fill);
        RegisterPausable(machine.fillEdge);
    }
    After(0.5f, [this] {
        for (int m = 1; m <= glassCount; ++m) {
            cokeMachines[static_cast<std::size_t>(m)].node->setVisible(true);
            FillJuice(m);
        }
    });

    pointer = Gen.GetSprite(this, 1.0f, "Indication.png", ParkPosition, 16);
}

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck2::CheckEmptyTikki() const {
    return FirstTagged(stoves, stoveCount, StationState::Idle);
}

int Truck2::CheckEmptySausag() const {
    return FirstTagged(pans, panCount, StationState::Idle);
}

int Truck2::CheckEmptyBPlate() const {
    return FirstTagged(burgerPlates, plateCount, PlateState::Empty);
}

int Truck2::CheckEmptyHPlate() const {
    return FirstTagged(hotdogPlates, plateCount, PlateState::Empty);
}

int Truck2::CheckBPlate() const {
    return FirstTagged(burgerPlates, plateCount, kBurgerBun);
}

int Truck2::CheckSPlate() const {
    return FirstTagged(hotdogPlates, plateCount, kHotdogBun);
}

bool Truck2::CheckEmptyFF() const {
    return FirstTagged(friesBoxes, boxCount, PlateState::Empty) != 0;
}

float Truck2::GetTikkiMakingTime() const {
    return ApplianceMakingTime(1);
}

float Truck2::GetSausageMakingTime() const {
    return ApplianceMakingTime(4);
}

float Truck2::GetFFMakingTime() const {
    return ApplianceMakingTime(5);
}

float Truck2::GetJuiceMakingTime() const {
    return ApplianceMakingTime(2);
}

const char* Truck2::BurgerImage(int state) {
    static const char* const kImages[] = {"T2_PBurger2.png", "T2_PBurger3.png", "T2_PBurger4.png",
                                          "T2_PBurger5.png"};
    if (IsBurger(state)) return kImages[state - DishId::Burger];
    return "T2_PBurger1.png";
}

const char* Truck2::HotdogImage(int state) {
    static const char* const kImages[] = {"T2_PHotdog2.png", "T2_PHotdog3.png", "T2_PHotdog4.png",
                                          "T2_PHotdog5.png", "T2_PHotdog6.png", "T2_PHotdog7.png"};
    if (IsHotdog(state)) return kImages[state - DishId::Hotdog];
    return "T2_PHotdog1.png";
}

bool Truck2::HitInParent(const Node* node, const Vec2& layerPoint) const {
    if (node == nullptr || node->getParent() == nullptr) return false;
    const Vec2 local = node->getParent()->convertToNodeSpace(convertToWorldSpace(layerPoint));
    return node->getBoundingBox().containsPoint(local);
}

// ---- Burger and hotdog lines --------------------------------------------------------------------------

void Truck2::PopPlateFood(LinePlate& plate) {
    plate.food->stopAllActions();
    plate.food->setScale(1.0f);
    Squash(plate.food, 1.0f);
}

void Truck2::SetPlateDish(bool hotdog, int p, int state) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
    plate.node->setTag(state);
    plate.food->setTexture(hotdog ? HotdogImage(state) : BurgerImage(state));
    plate.food->setVisible(true);
    PopPlateFood(plate);
}

void Truck2::PutBurgerOnPlate(int p) {
    SetPlateDish(false, p, kBurgerBun);
}

void Truck2::PutHotdogOnPlate(int p) {
    SetPlateDish(true, p, kHotdogBun);
}

void Truck2::ProcessTikki(int s) {
    CookStart(false, s);
}

void Truck2::ProcessSasg(int s) {
    CookStart(true, s);
}

void Truck2::BurnTikki(int s) {
    BurnCountdown(false, s);
}

void Truck2::BurnSausage(int s) {
    BurnCountdown(true, s);
}

void Truck2::AfterBurnTikki(int s) {
    AfterBurn(false, s);
}

void Truck2::AfterBurnSausage(int s) {
    AfterBurn(true, s);
}

void Truck2::CookStart(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.sound = PlaySoundHandle(hotdog ? "T2_Sausages.mp3" : "T2_Tikki.mp3");
    st.sizzle->resetSystem();
    st.node->setTag(StationState::Cooking);
    st.fire->resetSystem();
    st.dial.SetRed(false);

    const char* raw = hotdog ? "T2_SasgPanS1.png" : "T2_StoveTikki1.png";
    const char* cooked = hotdog ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png";
    st.item->stopAllActions();
    st.item->setTexture(raw);
    st.item->setScale(st.scale);
    st.overlay->stopAllActions();
    st.overlay->setTexture(raw);
    st.overlay->setOpacity(0);
    st.overlay->setVisible(true);
    const Vec2 spot = hotdog ? Vec2(77.0f, 37.0f) : kTikkiSpot[s];
    st.item->setPosition(spot + Vec2(0.0f, 30.0f));
    st.item->setVisible(true);
    const float base = st.scale;
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.4f, 1.0f));
        st.item->runAction(Sequence::create(
            JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1), ScaleTo::create(0.1f, 0.8f, 1.2f),
            EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f),
            RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.02f, 0.98f),
                                                   ScaleTo::create(0.2f, 0.98f, 1.02f),
                                                   ScaleTo::create(0.2f, 1.0f)))));
    } else {
        st.item->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                            ScaleTo::create(0.1f, base - 0.2f, base + 0.2f),
                                            EaseElasticOut::create(ScaleTo::create(0.2f, base), 0.3f)));
    }

    const float making = hotdog ? GetSausageMakingTime() : GetTikkiMakingTime();
    st.dial.PopIn(false);
    st.dial.timer->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, hotdog, s, cooked, making] {
                             CookStation& c = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
                             c.overlay->setTexture(cooked);
                             c.overlay->runAction(FadeIn::create(making));
                         }),
                         ProgressFromTo::create(making, 100.0f, 0.0f),
                         CallFunc::create([this, hotdog, s] { CookReady(hotdog, s); })));
}

bool Truck2::HoldsInTutorial(bool hotdog) const {
    return IS_HINT && LineTutorial(hotdog);
}

void Truck2::CookReady(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.dial.back->stopAllActions();
    st.dial.back->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, hotdog, s] {
                             CookStation& c = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
                             c.overlay->setVisible(false);
                             c.item->setTexture(hotdog ? "T2_SasgPanS2.png" : "T2_StoveTikki2.png");
                             StopSound(c.sound);
                             c.sound = 0;
                             if (HoldsInTutorial(hotdog)) {
                                 c.node->setTag(StationState::Ready);
                                 NextStep(4);
                             } else if (IS_NoBurn) {
                                 c.node->setTag(StationState::Ready);
                             } else {
                                 BurnCountdown(hotdog, s);
                             }
                         })));
}

void Truck2::BurnCountdown(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.node->setTag(StationState::Ready);
    st.dial.BurnCountdown(false, 0.3f, kBurnSeconds, true, [this, hotdog, s] { AfterBurn(hotdog, s); });
}

void Truck2::AfterBurn(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.sizzle->stopSystem();
    st.burn->resetSystem();
    PlaySound("T2_FoodBurn.mp3");
    st.node->setTag(StationState::Burnt);
    if (hotdog) {
        st.item->stopAllActions();
        st.item->setScale(1.0f);
    }
    st.item->setTexture(hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png");
    st.fire->stopSystem();
    st.dial.Stop();
    if (NoBurntFood) {
        RaiseFailurePanel(ToLayer(st.item, st.item->getCenter()), !hotdog, "No food should be burn");
    }
}

void Truck2::PutTikkiOnPlate(int s, int p) {
    CookStation& st = stoves[static_cast<std::size_t>(s)];
    LinePlate& plate = burgerPlates[static_cast<std::size_t>(p)];
    const Vec2 from = ToLayer(st.item, st.item->getCenter());
    st.sizzle->stopSystem();
    st.item->setVisible(false);
    plate.node->setTag(PlateState::Incoming);
    st.fire->stopSystem();
    st.dial.Leave();
    Sprite* flying = Gen.GetSprite(this, st.scale, "T2_StoveTikki2.png", from, 6);
    const Vec2 to = ToLayer(plate.food, plate.food->getCenter());
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 0.7f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             stoves[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             SetPlateDish(false, p, DishId::Burger);
                         }),
                         RemoveSelf::create()));
}

void Truck2::PutSausgOnPlate(int s, int p) {
    CookStation& pan = pans[static_cast<std::size_t>(s)];
    LinePlate& plate = hotdogPlates[static_cast<std::size_t>(p)];
    const Vec2 from = ToLayer(pan.item, pan.item->getCenter());
    plate.node->setTag(PlateState::Incoming);
    pan.sizzle->stopSystem();
    pan.oil->stopAllActions();
    pan.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    pan.item->stopAllActions();
    pan.item->setVisible(false);
    pan.item->setScale(1.0f);
    pan.fire->stopSystem();
    pan.dial.Leave();
    Sprite* flying = Gen.GetSprite(this, 1.2f, "T2_SasgPanS2.png", from, 6);
    const Vec2 to = ToLayer(plate.food, plate.food->getCenter());
    flying->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.3f, to, 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
                         DelayTime::create(0.05f), CallFunc::create([this, s, p] {
                             pans[static_cast<std::size_t>(s)].node->setTag(StationState::Idle);
                             SetPlateDish(true, p, DishId::Hotdog);
                         }),
                         RemoveSelf::create()));
}

void Truck2::OnBurger(int t) {
    toppingApplied = false;
    const int topping = t == 1 ? ToppingCheese : ToppingTomato;
    const int p = FirstAccepting(ToppingRules(), topping, plateCount, [this](int i) {
        return burgerPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = burgerPlates[static_cast<std::size_t>(p)].node->getTag();
        ApplyBurgerToping(t == 2 && dish == DishId::CheeseBurger ? 3 : t, p);
        toppingApplied = true;
        return;
    }
    blockSign->setPosition(t == 1 ? Vec2(750.0f, 100.0f) : Vec2(725.0f, 220.0f));
    ShowBriefly(blockSign, 0.3f);
}

void Truck2::OnHotdog(int t) {
    toppingApplied = false;
    const int topping = t == 1 ? ToppingCabbage : t == 2 ? ToppingSauce1 : ToppingSauce2;
    const int p = FirstAccepting(ToppingRules(), topping, plateCount, [this](int i) {
        return hotdogPlates[static_cast<std::size_t>(i)].node->getTag();
    });
    if (p != 0) {
        const int dish = hotdogPlates[static_cast<std::size_t>(p)].node->getTag();
        ApplyHotdogToping(dish == DishId::CabbageHotdog ? t + 2 : t, p);
        toppingApplied = true;
        return;
    }
    static const Vec2 kBlockAt[4] = {{}, {702.0f, 304.0f}, {648.0f, 390.0f}, {714.0f, 390.0f}};
    blockSign->setPosition(kBlockAt[std::clamp(t, 1, 3)]);
    ShowBriefly(blockSign, 0.3f);
}

void Truck2::ApplyBurgerToping(int kind, int p) {
    static const int kResult[4] = {0, DishId::CheeseBurger, DishId::TomatoBurger, DishId::CheeseTomatoBurger};
    if (kind < 1 || kind > 3 || p < 1 || p > 3) return;
    SetPlateDish(false, p, kResult[kind]);
}

void Truck2::ApplyHotdogToping(int kind, int p) {
    static const int kResult[6] = {0,
                                   DishId::CabbageHotdog,
                                   DishId::Sauce1Hotdog,
                                   DishId::Sauce2Hotdog,
                                   DishId::CabbageSauce1Hotdog,
                                   DishId::CabbageSauce2Hotdog};
    if (kind < 1 || kind > 5 || p < 1 || p > 3) return;
    SetPlateDish(true, p, kResult[kind]);
}

Sprite* Truck2::FlyingPlate(bool hotdog, const LinePlate& plate, int state) {
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T2_TablePlate.png", plate.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, hotdog ? HotdogImage(state) : BurgerImage(state),
                  hotdog ? Vec2(71.0f, 53.0f) : Vec2(75.0f, 66.0f), 1);
    return copy;
}

void Truck2::GivePlateToCustomer(bool hotdog, int p, int serial) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
    Storage::AddTotalAchivement(hotdog ? 3 : 1);
    plate.node->stopAllActions();
    plate.node->setVisible(false);
    const int dish = plate.node->getTag();
    HandOver(FlyingPlate(hotdog, plate, dish), serial, dish, 0.5f, [this, hotdog, p] {
        LinePlate& pl = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
        pl.node->setScale(pl.scale);
        pl.node->setVisible(true);
        pl.food->setVisible(false);
        pl.node->setTag(PlateState::Empty);
    });
}

// ---- Fries ----------------------------------------------------------------------------------------------

void Truck2::MakeFF() {
    friesMachine->setTag(StationState::Cooking);
    friesOil->resetSystem();
    friesSmoke->resetSystem();
    friesBasket->stopAllActions();
    friesBasket->setPosition(friesMachine->getCenter());
    friesBasket->setTexture("T2_FFMachnF1.png");
    friesBasket->setVisible(true);
    friesOverlay->stopAllActions();
    friesOverlay->setTexture("T2_FFMachnF2.png");
    friesOverlay->setOpacity(0);
    friesLight->setTexture("T2_FFMachnOnL.png");
    friesBulb->setTexture("T2_FFMachnOnB.png");
    friesBasket->runAction(
        Sequence::create(JumpBy::create(0.3f, Vec2(), 2.0f, 1),
                         RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(-2.0f, 0.0f)),
                                                                MoveBy::create(1.0f, Vec2(4.0f, 0.0f)),
                                                                MoveBy::create(0.5f, Vec2(-2.0f, 0.0f))))));
    friesOverlay->runAction(FadeIn::create(5.0f));

    const float making = GetFFMakingTime();
    friesDial.SetRed(false);
    friesDial.PopIn(false);
    friesDial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), ProgressFromTo::create(making, 100.0f, 0.0f), CallFunc::create([this] {
            friesDial.back->stopAllActions();
            friesDial.back->runAction(
                Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this] {
                                     if (CheckEmptyFF()) {
                                         if (level == 38 && IS_HINT) NextStep(3);
                                         FillFFBox();
                                     } else if (!IS_NoBurn) {
                                         BurnFF();
                                     } else {
                                         friesMachine->setTag(StationState::Ready);
                                     }
                                 })));
        })));
}

void Truck2::FillFFBox() {
    friesOil->stopSystem();
    friesSmoke->stopSystem();
    StopSound(friesSound);
    friesSound = 0;
    PlaySound("JuiceReady.mp3");
    friesDial.Stop();
    friesLight->setTexture("T2_FFMachnOffL.png");
    friesBulb->setTexture("T2_FFMachnOffB.png");
    friesBasket->stopAllActions();
    friesBasket->setVisible(false);
    friesOverlay->stopAllActions();
    friesOverlay->setOpacity(0);
    friesMachine->setTag(StationState::Idle);
    friesBasket->setPosition(friesMachine->getCenter());
    for (int b = 1; b <= boxCount; ++b) {
        Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
        if (box->getTag() != PlateState::Empty) continue;
        box->setTag(PlateState::Full);
        box->setVisible(true);
        box->setTexture("T2_FF2.png");
        box->stopAllActions();
        box->setScale(0.9f);
        box->runAction(Sequence::create(ScaleTo::create(0.1f, 0.7f, 1.1f),
                                        EaseElasticOut::create(ScaleTo::create(0.2f, 0.9f), 0.3f)));
    }
}

void Truck2::BurnFF() {
    friesMachine->setTag(StationState::Ready);
    friesDial.BurnCountdown(false, 0.3f, kBurnSeconds, false, [this] { AfterBurnFF(); });
}

void Truck2::AfterBurnFF() {
    friesMachine->setTag(StationState::Burnt);
    PlaySound("T2_FoodBurn.mp3");
    StopSound(friesSound);
    friesSound = 0;
    friesOil->stopSystem();
    friesSmoke->stopSystem();
    friesBurn->resetSystem();
    friesLight->setTexture("T2_FFMachnOffL.png");
    friesBulb->setTexture("T2_FFMachnOffB.png");
    friesBasket->stopAllActions();
    friesBasket->setTexture("T2_FFMachnF3.png");
    friesOverlay->stopAllActions();
    friesOverlay->setOpacity(0);
    friesDial.Leave();
    if (NoBurntFood) RaiseFailurePanel(Vec2(170.0f, 138.0f), true, "No food should be burn");
}

void Truck2::GiveFFCustomer(int b, int serial) {
    Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
    Storage::AddTotalAchivement(4);
    box->setTag(PlateState::Incoming);
    box->setVisible(false);
    Sprite* flying = Gen.GetSprite(this, 0.9f, "T2_FF2.png", box->getPosition(), 6);
    HandOver(flying, serial, DishId::FrenchFries, 0.7f, [this, b] {
        Sprite* bx = friesBoxes[static_cast<std::size_t>(b)];
        bx->setTag(PlateState::Empty);
        bx->setVisible(true);
        bx->setTexture("T2_FF1.png");
        if (friesMachine->getTag() == StationState::Ready) {
            FillFFBox();
            friesDial.Leave();
        }
    });
}

// ---- Coke -------------------------------------------------------------------------------------------

void Truck2::FillJuice(int m) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    if (machine.glass->getTag() != PlateState::Empty) return;
    machine.sound = PlaySoundHandle("T2_CokePour.mp3");
    machine.lever->stopAllActions();
    machine.lever->runAction(
        RepeatForever::create(Animate::create(Animation::create({"T2_JML2.png", "T2_JML1.png"}, 0.2f))));
    machine.pour->resetSystem();
    const float making = GetJuiceMakingTime();
    machine.fillEdge->runAction(ProgressFromTo::create(making, 0.0f, 100.0f));
    machine.fill->runAction(
        Sequence::create(ProgressFromTo::create(making, 0.0f, 100.0f), CallFunc::create([this, m] {
                             CokeMachine& mc = cokeMachines[static_cast<std::size_t>(m)];
                             StopSound(mc.sound);
                             mc.sound = 0;
                             mc.lever->stopAllActions();
                             mc.lever->setTexture("T2_JML1.png");
                             mc.pour->stopSystem();
                             mc.glass->setTag(PlateState::Full);
                         })));
}

void Truck2::GiveJuiceCustomer(int m, int serial) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    Storage::AddTotalAchivement(2);
    machine.glass->setVisible(false);
    machine.fill->setVisible(false);
    machine.fillEdge->setVisible(false);
    machine.front->setVisible(false);
    Sprite* flying =
        Gen.GetSprite(this, 1.0f, "T2_SendJuice.png", ToLayer(machine.glass, machine.glass->getCenter()), 6);
    HandOver(flying, serial, DishId::Coke, 0.9f, [this, m] {
        CokeMachine& mc = cokeMachines[static_cast<std::size_t>(m)];
        mc.glass->setVisible(true);
        mc.fill->setVisible(true);
        mc.fillEdge->setVisible(true);
        mc.front->setVisible(true);
        mc.fill->setPercentage(0.0f);
        mc.fillEdge->setPercentage(0.0f);
        mc.glass->setTag(PlateState::Empty);
        FillJuice(m);
    });
}

// ---- Dustbin ----------------------------------------------------------------------------------------

void Truck2::ThrowToDustbin(int kind, int index) {
    const Vec2 target = kDustbinPos + Vec2(0.0f, 50.0f);
    switch (kind) {
    case BinTikki:
    case BinSausage: {
        const bool hotdog = kind == BinSausage;
        const int count = hotdog ? panCount : stoveCount;
        if (index < 1 || index > count) return;
        CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(index)];
        if (st.node->getTag() != StationState::Burnt) return;
        const Vec2 from = ToLayer(st.item, st.item->getCenter());
        if (hotdog) {
            st.oil->stopAllActions();
            st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
            st.item->stopAllActions();
            st.item->setScale(1.0f);
            st.fire->stopSystem();
        }
        st.item->setVisible(false);
        st.burn->stopSystem();
        Sprite* copy = Gen.GetSprite(this, 1.0f, hotdog ? "T2_SasgPanS3.png" : "T2_StoveTikki3.png", from, 6);
        FlyToDustbin(copy, target, 0.3f, 120.0f, 0.8f, [this, hotdog, index] {
            (hotdog ? pans : stoves)[static_cast<std::size_t>(index)].node->setTag(StationState::Idle);
        });
        break;
    }
    case BinBurgerPlate:
    case BinHotdogPlate: {
        const bool hotdog = kind == BinHotdogPlate;
        if (index < 1 || index > plateCount) return;
        LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(index)];
        const int state = plate.node->getTag();
        if (state == PlateState::Empty) return;
        plate.node->stopAllActions();
        plate.node->setScale(plate.scale);
        plate.node->setVisible(false);
        FlyToDustbin(FlyingPlate(hotdog, plate, state), target, 0.3f, 120.0f, 0.5f, [this, hotdog, index] {
            LinePlate& pl = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(index)];
            pl.node->setVisible(true);
            pl.food->setVisible(false);
            pl.node->setTag(PlateState::Empty);
        });
        break;
    }
    case BinFries: {
        if (friesMachine->getTag() != StationState::Burnt) return;
        const Vec2 from = ToLayer(friesBasket, friesBasket->getCenter());
        friesBurn->stopSystem();
        friesOil->stopSystem();
        friesBasket->stopAllActions();
        friesBasket->setVisible(false);
        friesBasket->setPosition(friesMachine->getCenter());
        friesOverlay->setOpacity(0);
        Sprite* copy = Gen.GetSprite(this, 1.0f, "T2_FFMachnF3.png", from, 6);
        FlyToDustbin(copy, target, 0.3f, 120.0f, 0.5f, [this] { friesMachine->setTag(StationState::Idle); });
        break;
    }
    default:
        return;
    }
    DustbinUsed();
}

// ---- Pause, resume and the level end ----------------------------------------------------------------

void Truck2::ClearCookStation(bool hotdog, int s) {
    CookStation& st = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)];
    st.node->stopAllActions();
    st.dial.Stop();
    st.dial.back->setScale(0.0f);
    st.node->setTag(StationState::Idle);
    st.item->stopAllActions();
    st.item->setVisible(false);
    st.burn->stopSystem();
    if (hotdog) {
        st.oil->stopAllActions();
        st.oil->runAction(ScaleTo::create(0.1f, 0.0f));
    }
}

void Truck2::EmptyBurntStations() {
    for (int s = 1; s <= stoveCount; ++s) {
        if (stoves[static_cast<std::size_t>(s)].node->getTag() == StationState::Burnt)
            ClearCookStation(false, s);
    }
    for (int s = 1; s <= panCount; ++s) {
        if (pans[static_cast<std::size_t>(s)].node->getTag() == StationState::Burnt)
            ClearCookStation(true, s);
    }
    if (friesMachine->getTag() == StationState::Burnt) {
        friesBasket->stopAllActions();
        friesBasket->setVisible(false);
        friesBasket->setPosition(friesMachine->getCenter());
        friesOverlay->setOpacity(0);
        friesMachine->stopAllActions();
        friesBurn->stopSystem();
        friesMachine->setTag(StationState::Idle);
    }
}

void Truck2::OnLevelEnd() {
    for (int i = 1; i <= 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        StopSound(stoves[at].sound);
        stoves[at].sound = 0;
        StopSound(pans[at].sound);
        pans[at].sound = 0;
        StopSound(cokeMachines[at].sound);
        cokeMachines[at].sound = 0;
    }
    StopSound(friesSound);
    friesSound = 0;
}

// ---- Touch ------------------------------------------------------------------------------------------

void Truck2::StationTouch(const Vec2& p) {
    if (Hit(tikkiTrayArea, p) && CanTouch(TikkiTray)) TapTray(false);

    for (int s = 1; s <= 3; ++s) {
        const CookStation& st = stoves[static_cast<std::size_t>(s)];
        if (!st.item->isVisible() || !HitInParent(st.item, p)) continue;
        if (CanTouch(StoveTikki)) TapCookStation(false, s);
        break;
    }

    if (hotdogUnlocked) {
        if (Hit(sausageTrayArea, p) && CanTouch(SausageTray)) TapTray(true);
        for (int s = 1; s <= 3; ++s) {
            const CookStation& pan = pans[static_cast<std::size_t>(s)];
            if (!pan.node->isVisible() || !pan.item->isVisible() || !Hit(pan.node, p)) continue;
            if (CanTouch(SausagePan)) TapCookStation(true, s);
            break;
        }
    }

    if (Hit(burgerBunArea, p) && CanTouch(BurgerBuns)) TapBuns(false);
    for (int i = 1; i <= plateCount; ++i) {
        const LinePlate& plate = burgerPlates[static_cast<std::size_t>(i)];
        if (!plate.node->isVisible() || !Hit(plate.node, p)) continue;
        if (CanTouch(BurgerPlateCode)) TapPlate(false, i);
        break;
    }

    if (hotdogUnlocked) {
        if (Hit(hotdogBunArea, p) && CanTouch(HotdogBuns)) TapBuns(true);
        for (int i = 1; i <= plateCount; ++i) {
            const LinePlate& plate = hotdogPlates[static_cast<std::size_t>(i)];
            if (!plate.node->isVisible() || !Hit(plate.node, p)) continue;
            if (CanTouch(HotdogPlateCode)) TapPlate(true, i);
            break;
        }
    }

    if (cheeseUnlocked && Hit(cheesePlate, p) && CanTouch(Cheese)) TapTopping(Cheese);
    if (tomatoUnlocked && Hit(tomatoArea, p) && CanTouch(Tomato)) TapTopping(Tomato);
    if (cabbageUnlocked && Hit(cabbageArea, p) && CanTouch(Cabbage)) TapTopping(Cabbage);
    if (sauce1Unlocked && Hit(sauce1, p) && CanTouch(Sauce)) TapTopping(Sauce);
    if (sauce2Unlocked && Hit(sauce2, p) && CanTouch(Sauce)) TapTopping(Sauce + 100);

    if (friesUnlocked) {
        if (Hit(friesArea, p)) TapFriesMachine();
        for (int b = 1; b <= boxCount; ++b) {
            Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
            if (!Hit(box, p) || box->getTag() != PlateState::Full || !CanTouch(FriesBox)) continue;
            TapFriesBox(b);
            break;
        }
    }

    for (int m = 1; m <= glassCount; ++m) {
        const CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
        if (!machine.node->isVisible() || !machine.glass->isVisible() || !HitInParent(machine.glass, p))
            continue;
        if (!CanTouch(CokeGlass)) continue;
        TapCokeGlass(m);
        break;
    }
}

void Truck2::TapBuns(bool hotdog) {
    const int plate = hotdog ? CheckEmptyHPlate() : CheckEmptyBPlate();
    if (plate == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpace->setPosition(hotdog ? Vec2(565.0f, 102.0f) : Vec2(368.0f, 96.0f));
        ShowBriefly(noSpace, 0.3f);
    } else {
        PlaySound("BreadTap.mp3");
        auto& buns = hotdog ? hotdogBuns : burgerBuns;
        static const Vec2 kBunAt[2][2] = {{{90.0f, 72.0f}, {145.0f, 73.0f}},
                                          {{284.0f, 76.0f}, {320.0f, 69.0f}}};
        for (std::size_t i = 0; i < buns.size(); ++i) {
            buns[i]->stopAllActions();
            buns[i]->setPosition(kBunAt[hotdog ? 1 : 0][i]);
            buns[i]->runAction(Sequence::create(DelayTime::create(i == 0 ? 0.075f : 0.1f),
                                                JumpBy::create(0.2f, Vec2(), i == 0 ? 7.0f : 8.0f, 1)));
        }
        if (hotdog)
            PutHotdogOnPlate(plate);
        else
            PutBurgerOnPlate(plate);
    }
    if (LineTutorial(hotdog)) NextStep(2);
}

void Truck2::Hop(Node* node, float delay, float height, float seconds) {
    // Each piece hops from where it rests, also when tapped again mid-hop.
    const Vec2 home = homes_.try_emplace(node, node->getPosition()).first->second;
    node->stopAllActions();
    node->setPosition(home);
    node->runAction(Sequence::create(DelayTime::create(delay), JumpTo::create(seconds, home, height, 1)));
}

void Truck2::TapTray(bool hotdog) {
    const int station = hotdog ? CheckEmptySausag() : CheckEmptyTikki();
    if (station == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpace->setPosition(hotdog ? Vec2(965.0f, 90.0f) : Vec2(-27.0f, 96.0f));
        ShowBriefly(noSpace, 0.3f);
    } else {
        PlaySound("BreadTap.mp3");
        for (Node* piece : (hotdog ? sausageTray : tikkiTray)->getChildren()) {
            Hop(piece, 0.0f, 6.0f, 0.2f);
        }
        if (hotdog)
            ProcessSasg(station);
        else
            ProcessTikki(station);
    }
    if (LineTutorial(hotdog)) NextStep(3);
}

void Truck2::TapCookStation(bool hotdog, int s) {
    PlaySound("BreadTap.mp3");
    const int state = (hotdog ? pans : stoves)[static_cast<std::size_t>(s)].node->getTag();
    if (state == StationState::Burnt) {
        if (binEnabled) CheckDelete(hotdog ? BinSausage : BinTikki, s);
    } else if (state == StationState::Ready) {
        const int plate = hotdog ? CheckSPlate() : CheckBPlate();
        if (plate != 0) {
            if (hotdog)
                PutSausgOnPlate(s, plate);
            else
                PutTikkiOnPlate(s, plate);
        }
    }
    if (!IS_HINT) return;
    if (hotdog) {
        if (level == 24) NextStep(5);
        if (level == 32) NextStep(6);
        if (level == 48) NextStep(7);
    } else {
        if (level == 21) NextStep(5);
        if (level == 28) NextStep(7);
        if (level == 42) NextStep(8);
    }
}

void Truck2::TapTopping(int code) {
    Node* feedback = nullptr;
    switch (code) {
    case Cheese:
        OnBurger(1);
        feedback = cheesePlate;
        break;
    case Tomato:
        OnBurger(2);
        feedback = tomato;
        break;
    case Cabbage:
        OnHotdog(1);
        feedback = cabbage;
        break;
    case Sauce:
        OnHotdog(2);
        feedback = sauce1;
        break;
    default:
        OnHotdog(3);
        feedback = sauce2;
        break;
    }
    if (!toppingApplied) {
        PlaySound("T2_wrongtap.mp3");
    } else {
        PlaySound(code == Sauce || code == Sauce + 100 ? "T2_Sauce.mp3" : "T2_AddVeg.mp3");
        feedback->stopAllActions();
        feedback->setScale(1.0f);
        if (code == Cheese) {
            feedback->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f)));
            float delay = 0.1f;
            for (Node* slice : cheesePlate->getChildren()) {
                if (static_cast<Sprite*>(slice)->getImageName() != "T2_CheesePlt1.png") continue;
                Hop(slice, delay, 8.0f, 0.25f);
                delay += 0.1f;
            }
        } else if (code == Tomato) {
            Hop(feedback, 0.05f, 8.0f, 0.2f);
            for (std::size_t i = 0; i < tomatoSlices.size(); ++i)
                Hop(tomatoSlices[i], 0.1f + 0.05f * static_cast<float>(i), 8.0f, 0.2f);
        } else {
            Squash(feedback, 1.0f);
        }
    }
    if (!IS_HINT) return;
    if ((code == Cheese && level == 28) || (code == Tomato && level == 42) ||
        (code == Cabbage && level == 32) || (code == Sauce && level == 48))
        NextStep(5);
}

void Truck2::TapPlate(bool hotdog, int i) {
    LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(i)];
    PlaySound("ServePick.mp3");
    const int dish = plate.node->getTag();
    const bool finished = hotdog ? IsHotdog(dish) : IsBurger(dish);
    const int serial = finished ? GetFoodCustomer(dish) : 0;
    if (serial != 0) {
        GivePlateToCustomer(hotdog, i, serial);
        return;
    }
    plate.node->stopAllActions();
    plate.node->setScale(plate.scale);
    Wobble(plate.node, plate.scale - 0.1f, plate.scale);
    if (dish != PlateState::Empty && binEnabled) CheckDelete(hotdog ? BinHotdogPlate : BinBurgerPlate, i);
}

void Truck2::TapFriesMachine() {
    const int state = friesMachine->getTag();
    if (state == StationState::Idle && CanTouch(FriesMachine)) {
        MakeFF();
        friesSound = PlaySoundHandle("T2_FFFrying.mp3", true);
        if (level == 38 && IS_HINT) NextStep(2);
        return;
    }
    if (state == StationState::Burnt && friesBasket->isVisible() && CanTouch(FriesMachine) && binEnabled)
        CheckDelete(BinFries, 0);
}

void Truck2::TapFriesBox(int b) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::FrenchFries);
    if (serial != 0) {
        GiveFFCustomer(b, serial);
        return;
    }
    Sprite* box = friesBoxes[static_cast<std::size_t>(b)];
    box->stopAllActions();
    box->setScale(0.9f);
    box->runAction(Sequence::create(ScaleTo::create(0.1f, 0.7f, 1.1f),
                                    EaseElasticOut::create(ScaleTo::create(0.2f, 0.9f), 0.3f)));
}

void Truck2::TapCokeGlass(int m) {
    CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
    PlaySound("ServePick.mp3");
    if (machine.glass->getTag() != PlateState::Full) return;
    const int serial = GetFoodCustomer(DishId::Coke);
    if (serial != 0) {
        GiveJuiceCustomer(m, serial);
        return;
    }
    for (Node* node : {static_cast<Node*>(machine.glass), static_cast<Node*>(machine.fill),
                       static_cast<Node*>(machine.fillEdge), static_cast<Node*>(machine.front)}) {
        node->stopAllActions();
        node->setScale(1.0f);
        node->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f),
                                         EaseElasticOut::create(ScaleTo::create(0.4f, 1.0f), 0.3f)));
    }
}

// ---- Tutorials ----------------------------------------------------------------------------------------

bool Truck2::StartTutorial() {
    SettingsStore& store = SettingsStore::getInstance();
    if (level == 22 && !store.getBoolForKey(kCupcakeHintKey)) {
        IS_HINT = true;
        cupcakeTutorial = true;
        CallCustomer();
        pendingSpawns = 0;
        return true;
    }
    if (level == 25 && !store.getBoolForKey(kAutoServeHintKey)) {
        IS_HINT = true;
        autoServeTutorial = true;
        CallCustomer();
        pendingSpawns = 0;
        return true;
    }
    if (IsTutorialLevel()) {
        IS_HINT = true;
        CallCustomer();
        pendingSpawns = level == 21 ? 0 : 3;
        return true;
    }
    return false;
}

int Truck2::LastTutorialCode() const {
    switch (level) {
    case 21:
        return CokeGlass;
    case 22:
        return CupcakeButton;
    case 24:
    case 32:
    case 48:
        return HotdogPlateCode;
    case 25:
        return AutoServeButton;
    case 28:
    case 42:
        return BurgerPlateCode;
    case 38:
        return FriesBox;
    default:
        return 0;
    }
}

// A tutorial hook: the next step shows on the next frame, while tutorial mode lasts.
void Truck2::NextStep(int step) {
    if (!IS_HINT) return;
    After(0.0f, [this, step] { ShowIndication(step); });
}

bool Truck2::LineTutorial(bool hotdog) const {
    if (hotdog) return level == 24 || level == 32 || level == 48;
    return level == 21 || level == 28 || level == 42;
}

void Truck2::ShowTutorialStep(const char* text, Vec2 spotlightAt, bool withPointer, int code, int side) {
    ShowStep(text, spotlightAt, withPointer ? spotlightAt : ParkPosition, code, side);
}

void Truck2::ParkStepPointer() {
    pointer->setPosition(ParkPosition);
}

void Truck2::PlaceStepPointer(Vec2 at) {
    pointer->setPosition(at);
}

void Truck2::ShowIndication(int step) {
    constexpr int kLeft = 1;
    constexpr int kRight = 2;
    const int wait = traits.noStepCode;
    if (level == 21 || level == 28 || level == 42) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Bun", {380.0f, 90.0f}, true, BurgerBuns, kRight);
            break;
        case 2:
            ShowTutorialStep("Tap on the Tikki", {-21.0f, 86.0f}, true, TikkiTray, kRight);
            break;
        case 3:
            ShowTutorialStep("Wait while your tikki is processing", {-29.0f, 253.0f}, false, wait, kRight);
            break;
        case 4:
            ShowTutorialStep("Tap on the Tikki", {-29.0f, 253.0f}, true, StoveTikki, kRight);
            break;
        case 5:
            ShowTutorialStep("Tap on the plate", {367.0f, 210.0f}, true, BurgerPlateCode, kRight);
            break;
        case 6:
            ShowTutorialStep("Tap on the coke", {1060.0f, 230.0f}, true, CokeGlass, kLeft);
            break;
        case 7:
            ShowTutorialStep("Tap on the cheese", {760.0f, 100.0f}, true, Cheese, kRight);
            break;
        case 8:
            ShowTutorialStep("Tap on the tomato", {724.0f, 213.0f}, true, Tomato, kLeft);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 24 || level == 32 || level == 48) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Bun", {561.0f, 103.0f}, true, HotdogBuns, kLeft);
            break;
        case 2:
            ShowTutorialStep("Tap on the sasauge", {965.0f, 92.0f}, true, SausageTray, kLeft);
            break;
        case 3:
            ShowTutorialStep("Wait while your sasauge is processing", {899.0f, 237.0f}, false, wait, kLeft);
            break;
        case 4:
            ShowTutorialStep("Tap on the sasauge", {899.0f, 237.0f}, true, SausagePan, kLeft);
            break;
        case 5:
            ShowTutorialStep("Tap on the plate", {558.0f, 212.0f}, true, HotdogPlateCode, kLeft);
            break;
        case 6:
            ShowTutorialStep("Tap on the cabbage", {713.0f, 312.0f}, true, Cabbage, kLeft);
            break;
        case 7:
            ShowTutorialStep("Tap on the sauce", {660.0f, 400.0f}, true, Sauce, kLeft);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 38) {
        switch (step) {
        case 1:
            ShowTutorialStep("Tap on the Fries Machine", {149.0f, 128.0f}, true, FriesMachine, kRight);
            break;
        case 2:
            ShowTutorialStep("Wait while your fries is being ready", {149.0f, 128.0f}, false, wait, kRight);
            break;
        case 3:
            ShowTutorialStep("Tap on the fries box", {195.0f, 280.0f}, false, FriesBox, kRight);
            break;
        default:
            break;
        }
        return;
    }
    if (level == 22 && cupcakeTutorial) {
        if (step == 1) {
            const Customer* first = customers.empty() ? nullptr : customers.front();
            const Vec2 at = first != nullptr ? first->getPosition() + Vec2(-80.0f, 210.0f) : Vec2();
            ShowTutorialStep("Customer losing their patient", at, false, expectedTouchCode, kRight);
            spotlight->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] {
                                                      After(0.0f, [this] { ShowIndication(2); });
                                                  })));
        } else if (step == 2) {
            ShowTutorialStep("Give cupcake to customers and refill their patient level",
                             cupcakeButton->getPosition(), false, CupcakeButton, kRight);
        }
        return;
    }
    if (level == 25 && autoServeTutorial && step == 1) {
        ShowTutorialStep("Give instant food to the customer", autoServeButton->getPosition(), false,
                         AutoServeButton, kRight);
    }
}

void Truck2::CallThreeCustomers() {
    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(DelayTime::create(3.0f));
        steps.push_back(CallFunc::create([this] { CallCustomer(); }));
        steps.push_back(DelayTime::create(0.5f));
    }
    actionRunner->runAction(Sequence::createWithVector(std::move(steps)));
}

// The lesson's first customer reaching its place shows the first step.
void Truck2::OnCustomerArrived(Customer* customer, bool replacement) {
    if ((!cupcakeTutorial && !autoServeTutorial) || replacement || customer != customers.front()) return;
    if (cupcakeTutorial) customer->SetCustLowProgress();
    After(1.2f, [this] { ShowIndication(1); });
}

// A booster spent ends its lesson: the key is saved and three customers follow.
void Truck2::EndBoosterLesson(bool& lesson, const char* key) {
    if (!lesson) return;
    lesson = false;
    SettingsStore& store = SettingsStore::getInstance();
    store.setBoolForKey(key, true);
    store.flush();
    CallThreeCustomers();
}

void Truck2::OnCupcakeGiven(int serial) {
    (void)serial;
    EndBoosterLesson(cupcakeTutorial, kCupcakeHintKey);
}

void Truck2::OnAutoServeUsed() {
    EndBoosterLesson(autoServeTutorial, kAutoServeHintKey);
}
