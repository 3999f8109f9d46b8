// The burger kitchen's build: scenery, the tikki and sausage lines, the bun table and plates, the
// toppings, the fries machine and the coke machines.
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck2Layout.h"

#include <iterator>

using namespace engine;
using namespace truck2;

namespace {

void AddTapArea(Truck2& kitchen, TapArea which) {
    const TapAreaRow& row = kTapAreas[which];
    Sprite* area = Gen.GetSprite(&kitchen, 1.0f, "CMN_DmySquare.png", row.at, -5);
    area->setScale(row.scaleX, row.scaleY);
    area->setOpacity(0);
    kitchen.*row.area = area;
}

} // namespace

void Truck2::BuildStations() {
    for (const StationCountRow& row : kStationCounts) this->*row.count = StationCount(row.appliance);
    for (const Unlock& unlock : kUnlocks) this->*unlock.flag = level >= unlock.fromLevel;

    for (const Prop& prop : kScenery) Gen.GetSprite(this, 1.0f, prop.image, prop.at, prop.z);
    dustbin = Gen.GetSprite(this, 1.0f, "T2_Dustbin.png", kDustbinPos, 6);
    // A double tap on a burnt or unwanted item (CheckDelete, from the station taps) throws it away.
    bin.OnDustbin(BinTikki, [this](int stove) { return ThrowCookStation(false, stove); });
    bin.OnDustbin(BinBurgerPlate, [this](int plate) { return ThrowPlate(false, plate); });
    bin.OnDustbin(BinSausage, [this](int pan) { return ThrowCookStation(true, pan); });
    bin.OnDustbin(BinHotdogPlate, [this](int plate) { return ThrowPlate(true, plate); });
    bin.OnDustbin(BinFries, [this](int) { return ThrowFries(); });

    BuildTikkiLine();
    BuildBunTable();
    BuildPlates();
    BuildSausageLine();
    BuildToppings();

    noSpace = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    noSpace->setVisible(false);
    blockSign = Gen.GetSprite(this, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    blockSign->setVisible(false);

    BuildFries();
    BuildCoke();

    pointer = Gen.GetSprite(this, 1.0f, "Indication.png", ParkPosition, 16);
}

// The tikki tray and the three stoves on their base.
void Truck2::BuildTikkiLine() {
    tikkiTray = Gen.GetSprite(this, 1.0f, "T2_TikkiBPlate.png", kTikkiTrayPos, 5);
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(tikkiTray, 1.0f, "T2_TikkiBPlateTk.png",
                      Vec2(50.0f + 25.0f * static_cast<float>(i), 60.0f), 1);
    AddTapArea(*this, TikkiTrayArea);
    Stations(TikkiTrayTap)
        .On({tikkiTrayArea},
            [this] {
                if (CanTouch(TikkiTray)) TapTray(false);
            })
        .Local();
    stoveBase = Gen.GetSprite(this, 1.0f, "T2_TikkiPlate.png", kStoveBasePos, 5);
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
        stove.dial.Build(this, layerSpot + kStoveDialOffset, 7);
        stove.fire = Particles(stoveBase, "T2_TkFire.plist", spot, z);
        stove.sizzle = Particles(stoveBase, "T2_TikkiPar.plist", spot, z + 1);
        stove.burn = Particles(stoveBase, "T2_TikkiBurn.plist", spot, z + 1);
        Sprite* item = stove.item;
        Stations(StovesTap)
            .On({item},
                [this, s] {
                    if (CanTouch(StoveTikki)) TapCookStation(false, s);
                })
            .When([item] { return item->isVisible(); })
            .HitBy([this, item](const taps::Point& at) {
                return press::Hits(item, convertToWorldSpace(at.local));
            });
        RegisterPausable(stove.dial.back);
        RegisterPausable(stove.dial.timer);
        RegisterPausable(stove.overlay);
    }
}

// The bun table with two burger buns and two hotdog buns.
void Truck2::BuildBunTable() {
    bunTable = Gen.GetSprite(this, 1.0f, "T2_BurgerTPlt.png", kBunTablePos, 5);
    burgerBuns[0] = Gen.GetSprite(bunTable, 1.0f, "T2_tblBurger.png", kBunAt[0][0], 1);
    burgerBuns[1] = Gen.GetSprite(bunTable, 1.0f, "T2_tblBurger.png", kBunAt[0][1], 1);
    burgerBuns[1]->setRotation(kTiltedBunRotation);
    hotdogBuns[0] = Gen.GetSprite(bunTable, 1.0f, "T2_tblhotdog.png", kBunAt[1][0], 1);
    hotdogBuns[1] = Gen.GetSprite(bunTable, 1.0f, "T2_tblhotdog.png", kBunAt[1][1], 1);
    AddTapArea(*this, BurgerBunArea);
    Stations(BurgerBunsTap)
        .On({burgerBunArea},
            [this] {
                if (CanTouch(BurgerBuns)) TapBuns(false);
            })
        .Local();
    AddTapArea(*this, HotdogBunArea);
    Stations(HotdogBunsTap)
        .When([this] { return hotdogUnlocked; })
        .On({hotdogBunArea},
            [this] {
                if (CanTouch(HotdogBuns)) TapBuns(true);
            })
        .Local();
}

// Plates. They hold their state in their tags; a bare burger bun (101) shares its number with the
// shared hint pointer's tag, so the plates sit under a holder, away from any search of the layer's
// own children for that tag.
void Truck2::BuildPlates() {
    plateHolder = Node::create();
    addChild(plateHolder, 5);
    Stations(HotdogPlatesTap).When([this] { return hotdogUnlocked; });
    for (int p = 1; p <= 3; ++p) {
        for (const bool hotdog : {false, true}) {
            LinePlate& plate = (hotdog ? hotdogPlates : burgerPlates)[static_cast<std::size_t>(p)];
            plate.scale = kRowScale[p];
            plate.node = Gen.GetSprite(plateHolder, plate.scale, "T2_TablePlate.png",
                                       hotdog ? kHotdogPlatePos[p] : kBurgerPlatePos[p], 5);
            plate.node->setTag(PlateState::Empty);
            plate.food = Gen.GetSprite(plate.node, 1.0f, hotdog ? "T2_PHotdog1.png" : "T2_PBurger1.png",
                                       kPlateFoodAt[hotdog ? 1 : 0], 1);
            plate.food->setVisible(false);
            plate.node->setVisible(p <= plateCount && (!hotdog || hotdogUnlocked));
            Sprite* node = plate.node;
            Stations(hotdog ? HotdogPlatesTap : BurgerPlatesTap)
                .On({node},
                    [this, hotdog, p] {
                        if (CanTouch(hotdog ? HotdogPlateCode : BurgerPlateCode)) TapPlate(hotdog, p);
                    })
                .Local()
                .When([this, node, p] { return p <= plateCount && node->isVisible(); });
        }
    }
}

// The sausage tray, the sausage stove and its three pans; the hotdog buns show with the line.
void Truck2::BuildSausageLine() {
    sausageTray = Gen.GetSprite(this, 1.0f, "T2_SsgTray.png", kSausageTrayPos, 5);
    for (int i = 0; i < 6; ++i)
        Gen.GetSprite(sausageTray, 1.0f, "T2_BTraySsg.png",
                      Vec2(45.0f + 18.0f * static_cast<float>(i), 55.0f), 1);
    Gen.GetSprite(sausageTray, 1.0f, "T2_SsgTrayC.png", kSausageTrayCoverAt, 2);
    AddTapArea(*this, SausageTrayArea);
    Stations(SausageTrayTap)
        .When([this] { return hotdogUnlocked; })
        .On({sausageTrayArea},
            [this] {
                if (CanTouch(SausageTray)) TapTray(true);
            })
        .Local();
    Stations(PansTap).When([this] { return hotdogUnlocked; });
    Sprite* sausageStove = Gen.GetSprite(this, 1.0f, "T2_SsgStove.png", kSausageStovePos, 4);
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
        pan.item = Gen.GetSprite(pan.node, 1.0f, "T2_SasgPanS1.png", kPanItemAt, 2);
        pan.item->setVisible(false);
        pan.overlay = Gen.GetSprite(pan.item, 1.0f, "T2_SasgPanS2.png", pan.item->getCenter(), 1);
        pan.overlay->setOpacity(0);
        pan.dial.Build(this, kPanPos[s] + kPanDialOffset, 7);
        pan.fire = Particles(pan.node, "T2_SsgOil_Particle.plist", kPanItemAt);
        pan.sizzle = Particles(pan.node, "T2_SasgPar.plist", kPanItemAt);
        pan.burn = Particles(pan.node, "T2_SasgBurn.plist", kPanItemAt);
        Stations(PansTap)
            .On({pan.node},
                [this, s] {
                    if (CanTouch(SausagePan)) TapCookStation(true, s);
                })
            .Local()
            .When([node = pan.node, item = pan.item] { return node->isVisible() && item->isVisible(); });
        RegisterPausable(pan.dial.back);
        RegisterPausable(pan.dial.timer);
        RegisterPausable(pan.overlay);
    }
    hotdogBuns[0]->setVisible(hotdogUnlocked);
    hotdogBuns[1]->setVisible(hotdogUnlocked);
    sausageTray->setVisible(hotdogUnlocked);
}

// The topping board: cheese, tomato and its slices, cabbage, the two sauce bottles.
void Truck2::BuildToppings() {
    Gen.GetSprite(this, 1.0f, kToppingBoard.image, kToppingBoard.at, kToppingBoard.z);
    cheesePlate = Gen.GetSprite(this, 1.0f, "T2_CheesePlt.png", kCheesePlatePos, 5);
    for (int i = 0; i < 4; ++i)
        Gen.GetSprite(cheesePlate, 1.0f, "T2_CheesePlt1.png",
                      Vec2(40.0f + 20.0f * static_cast<float>(i), 60.0f), 1);
    Gen.GetSprite(cheesePlate, 1.0f, "T2_CheesePlt2.png", kCheeseCoverAt, 2);
    cheesePlate->setVisible(cheeseUnlocked);
    AddToppingTap(0);
    tomato = Gen.GetSprite(this, 1.0f, "T2_Tomato1.png", kTomatoPos, 5);
    tomato->setVisible(tomatoUnlocked);
    for (std::size_t i = 0; i < tomatoSlices.size(); ++i) {
        tomatoSlices[i] = Gen.GetSprite(
            this, 1.0f, "T2_Tomato2.png",
            Vec2(725.0f + 8.0f * static_cast<float>(i), 215.0f + 4.0f * static_cast<float>(i)), 5);
        tomatoSlices[i]->setVisible(tomatoUnlocked);
    }
    AddTapArea(*this, TomatoArea);
    AddToppingTap(1);
    cabbageLeaf = Gen.GetSprite(this, 1.0f, "T2_Cableaf.png", kCabbageLeafPos, 5);
    cabbage = Gen.GetSprite(this, 1.0f, "T2_Cabbage.png", kCabbagePos, 5);
    cabbageLeaf->setVisible(cabbageUnlocked);
    cabbage->setVisible(cabbageUnlocked);
    AddTapArea(*this, CabbageArea);
    AddToppingTap(2);
    sauce1 = Gen.GetSprite(this, 1.0f, "T2_SauceBtl1.png", sauce1Unlocked ? kSauce1Pos : ParkPosition, 5);
    AddToppingTap(3);
    sauce2 = Gen.GetSprite(this, 1.0f, "T2_SauceBtl2.png", sauce2Unlocked ? kSauce2Pos : ParkPosition, 5);
    AddToppingTap(4);
}

void Truck2::AddToppingTap(std::size_t row) {
    static_assert(Sauce2Tap - CheeseTap + 1 == std::size(kToppings));
    const ToppingStation& topping = kToppings[row];
    Stations(CheeseTap + static_cast<int>(row))
        .When([this, &topping] { return this->*topping.unlocked; })
        .On({this->*topping.tapTarget},
            [this, &topping] {
                if (CanTouch(topping.gate)) TapTopping(topping);
            })
        .Local();
}

// The fries machine with its basket, lights, particles and dial, and the three fries boxes.
void Truck2::BuildFries() {
    friesMachine = Gen.GetSprite(this, 1.0f, "T2_FFMachn.png", kFriesMachinePos, 5);
    friesMachine->setTag(StationState::Idle);
    friesMachine->setVisible(friesUnlocked);
    friesLight = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnOffL.png", kFriesLightAt, 1);
    friesBulb = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnOffB.png", kFriesBulbAt, 1);
    friesBasket = Gen.GetSprite(friesMachine, 1.0f, "T2_FFMachnF1.png", friesMachine->getCenter(), 2);
    friesBasket->setVisible(false);
    friesOverlay = Gen.GetSprite(friesBasket, 1.0f, "T2_FFMachnF2.png", friesBasket->getCenter(), 1);
    friesOverlay->setOpacity(0);
    friesOil = Particles(friesMachine, "FFOil.plist", kFriesOilAt);
    friesSmoke = Particles(friesMachine, "FFSmoke.plist", kFriesSmokeAt);
    friesBurn = Particles(friesMachine, "FFSmokeBurn.plist", kFriesSmokeAt);
    friesDial.Build(friesMachine, kFriesDialAt, 3);
    AddTapArea(*this, FriesArea);
    Stations(FriesMachineTap)
        .When([this] { return friesUnlocked; })
        .On({friesArea}, [this] { TapFriesMachine(); })
        .Local();
    Stations(FriesBoxesTap).When([this] { return friesUnlocked; });
    for (int b = 1; b <= 3; ++b) {
        Sprite* box = Gen.GetSprite(this, 0.9f, "T2_FF1.png", kFriesBoxPos[b], 5);
        box->setTag(PlateState::Empty);
        box->setVisible(friesUnlocked && b <= boxCount);
        friesBoxes[static_cast<std::size_t>(b)] = box;
        Stations(FriesBoxesTap)
            .On({box},
                [this, b] {
                    if (!CanTouch(FriesBox)) return taps::Result::Passed;
                    TapFriesBox(b);
                    return taps::Result::Taken;
                })
            .Local()
            .When([this, box, b] { return b <= boxCount && box->getTag() == PlateState::Full; });
    }
    RegisterPausable(friesBasket);
    RegisterPausable(friesOverlay);
    RegisterPausable(friesDial.back);
    RegisterPausable(friesDial.timer);
}

// The coke machines: hidden until they start filling, half a second after the build.
void Truck2::BuildCoke() {
    for (int m = 1; m <= 3; ++m) {
        CokeMachine& machine = cokeMachines[static_cast<std::size_t>(m)];
        machine.node = Gen.GetSprite(this, 1.0f, "T2_JuiceMachn.png", kCokePos[m], 5);
        machine.node->setVisible(false);
        machine.lever = Gen.GetSprite(machine.node, 1.0f, "T2_JML1.png", kCokeLeverAt, -1);
        machine.glass = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceB.png", kCokeGlassAt, 0);
        machine.glass->setTag(PlateState::Empty);
        machine.fill = Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJ.png", kCokeGlassAt, 1);
        machine.fill->setPercentage(0.0f);
        machine.fillEdge = Gen.GetVerticalProgress(machine.node, 1.0f, "T2_JMJuiceJE.png", kCokeGlassAt, 1);
        machine.fillEdge->setPercentage(0.0f);
        machine.front = Gen.GetSprite(machine.node, 1.0f, "T2_JMJuiceF.png", kCokeGlassAt, 2);
        machine.pour = Particles(machine.node, "T2_JuicePour.plist", kCokePourAt);
        machine.bubbles = Particles(machine.node, "T2_JuiceBubble.plist", kCokeBubblesAt, -1);
        machine.bubbles->resetSystem();
        RegisterPausable(machine.fill);
        RegisterPausable(machine.fillEdge);
        Sprite* glass = machine.glass;
        Stations(CokeTap)
            .On({glass},
                [this, m] {
                    if (!CanTouch(CokeGlass)) return taps::Result::Passed;
                    TapCokeGlass(m);
                    return taps::Result::Taken;
                })
            .When([this, m, node = machine.node, glass] {
                return m <= glassCount && node->isVisible() && glass->isVisible();
            })
            .HitBy([this, glass](const taps::Point& at) {
                return press::Hits(glass, convertToWorldSpace(at.local));
            });
    }
    After(0.5f, [this] {
        for (int m = 1; m <= glassCount; ++m) {
            cokeMachines[static_cast<std::size_t>(m)].node->setVisible(true);
            FillJuice(m);
        }
    });
}
