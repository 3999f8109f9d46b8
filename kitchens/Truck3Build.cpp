/*
 * Builds the noodle kitchen's scene and registers each station's tap beside the node it belongs
 * to. BuildStations first settles counts and unlock flags, because BuildLine reads them to place
 * and hide its nodes; toppings, dustbin and machines follow, and the soup is started at the end.
 * Locked stations are still built, so pointers to them stay valid, but their nodes are mostly
 * parked at ParkPosition and their taps are gated by conditions. Tap handlers capture indices and
 * look the state up when the tap comes.
 */
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <algorithm>
#include <cstdio>

using namespace engine;
using namespace truck3;

// ---- Build --------------------------------------------------------------------------------------------

void Truck3::BuildStations() {
    // One count serves the bowls of both lines, while each line has a pan count of its own.
    bowlCount = StationCount(5);
    lines[Noodle].kind = Noodle;
    lines[Noodle].unlocked = level >= kLines[Noodle].fromLevel;
    lines[Noodle].panCount = StationCount(1);
    lines[PastaLine].kind = PastaLine;
    lines[PastaLine].unlocked = level >= kLines[PastaLine].fromLevel;
    lines[PastaLine].panCount = StationCount(2);
    custardUnlocked = level >= kCustardFromLevel;

    for (const char* table : {"T3_TableL.png", "T3_TableC.png", "T3_TableR.png", "T3_TableU.png"})
        Gen.GetSprite(this, 1.0f, table, Vec2(512.0f, 384.0f), 5);
    Gen.GetSprite(this, 1.0f, "T3_TableNoodle.png", Vec2(155.0f, 107.0f), 5);
    Gen.GetSprite(this, 1.0f, "T3_TablePasta.png",
                  lines[PastaLine].unlocked ? Vec2(848.0f, 107.0f) : ParkPosition, 5);

    BuildLine(Noodle);
    BuildLine(PastaLine);
    BuildToppings();

    dustbin = Gen.GetSprite(this, 1.0f, "T3_Dustbin.png", Vec2(1077.0f, 7.0f), 5);
    dustbinLid = Gen.GetSprite(dustbin, 1.0f, "T3_DustbinO.png", dustbin->getCenter());
    for (int l : {Noodle, PastaLine}) {
        // The line index is captured by value, so each handler keeps its own line after the loop
        // has moved on. The bin supplies the pan or bowl number.
        bin.OnDustbin(kLines[l].burntKind, [this, l](int pan) { return ThrowBurntPan(l, pan); });
        bin.OnDustbin(kLines[l].bowlKind, [this, l](int bowl) { return ThrowBowl(l, bowl); });
    }

    soup.Build(this, kSoupMaker, StationCount(3), false);
    // The machine must be built before this call, which reads the bowl sprites out of its
    // containers.
    RegisterBowlTaps(soup, SoupBowlsTap, DishId::TomatoSoup, SoupBowl, &Truck3::TapSoupBowl);
    custard.Build(this, kCustardMaker, StationCount(4), !custardUnlocked);
    // The maker can be hit only while it is idle and a bowl is empty, so a tap can neither start a
    // second batch on top of a running one nor cook one with nowhere to go.
    Stations(CustardMakerTap)
        .When([this] { return custardUnlocked; })
        .On({custard.machine},
            [this] {
                if (!CanTouch(CustardMaker)) return;
                PlaySound("BreadTap.mp3");
                CustordMaking();
                if (Teaches(level, kCustardSteps) && IS_HINT) Hint(0.0f, 2);
            })
        .Local()
        .When([this] { return custard.IsIdle() && IsCustBowlEmpty(); });
    // This condition gates the whole custard bowl group. The soup bowls have no such gate, as the
    // soup maker is there on every level of this kitchen.
    Stations(CustardBowlsTap).When([this] { return custardUnlocked; });
    RegisterBowlTaps(custard, CustardBowlsTap, DishId::CustardApple, CustardBowl, &Truck3::TapCustardBowl);
    for (BatchMachine* machine : {&soup, &custard}) {
        for (Node* node : machine->Pausable()) RegisterPausable(node);
    }

    noSpaceSign = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    noSpaceSign->setVisible(false);
    blockSign = Gen.GetSprite(this, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    blockSign->setVisible(false);

    hintPointer = Gen.GetSprite(this, 1.0f, "Indication.png", ParkPosition, 100);
    // The anchor lies near the image's top left corner, so setting the pointer's position puts
    // that corner, not the middle, on the target. It also keeps that spot still while the pointer
    // pulses.
    hintPointer->setAnchorPoint(Vec2(0.1f, 0.9f));
    // One pulse takes 0.8 s: 0.3 s growing, 0.3 s shrinking and 0.2 s of rest.
    hintPointer->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(0.2f))));

    // No tap starts the soup, so the first batch is started here, once the machine is built.
    SoupMaking();
}

// Shared by both machines: `order` is the tap group, `dish` and `code` are what the tutorial
// checks look at, and `tap` is the member called with the bowl number. All three bowls are
// registered whatever the station count, and one reacts only while its tag is Full.
void Truck3::RegisterBowlTaps(BatchMachine& machine, int order, int dish, int code,
                              void (Truck3::*tap)(int)) {
    for (int j = 1; j <= 3; ++j) {
        Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
        Stations(order)
            .On({bowl},
                [this, dish, code, tap, j] {
                    // Passed leaves the tap to the stations after this one, whereas Taken ends the
                    // search.
                    if (!TutorialServes(dish) || !CanTouch(code)) return taps::Result::Passed;
                    (this->*tap)(j);
                    return taps::Result::Taken;
                })
            .Local()
            .When([bowl] { return bowl->getTag() == PlateState::Full; });
    }
}

// Builds one line from its entry in kLines, so both lines share this code and differ in layout,
// tap groups and the extra noodle pan sprite.
void Truck3::BuildLine(int l) {
    Line& line = lines[static_cast<std::size_t>(l)];
    const LineLayout& layout = kLines[l];
    // The flag is read again at each tap through the index, not copied at build time.
    const auto unlocked = [this, l] { return lines[static_cast<std::size_t>(l)].unlocked; };
    // The supply node lies at depth -100, far behind the tables at 5, and serves as the touch area
    // for the supply.
    line.supply =
        Gen.GetSprite(this, 0.8f, "CMN_DmySquare.png", line.unlocked ? layout.supplyPos : ParkPosition, -100);
    Stations(l == Noodle ? NoodleSupplyTap : PastaSupplyTap)
        .When(unlocked)
        .On({line.supply},
            [this, l] {
                if (CanTouch(kLines[l].supplyCode)) TapSupply(l);
            })
        .Local();

    // Entry 0 of the pans stays unused, so pan numbers start at 1 and a lookup can return 0 for
    // none. All three pans are built; with a panCount of 2, pan 3 is hidden here and its tap is
    // turned down by the count condition below.
    for (int i = 1; i <= 3; ++i) {
        Pan& pan = line.pans[static_cast<std::size_t>(i)];
        pan.node = Gen.GetSprite(this, layout.panScale, layout.panImage,
                                 line.unlocked ? layout.panPos[i] : ParkPosition, 5);
        pan.node->setTag(StationState::Idle);
        pan.node->setVisible(i <= line.panCount);
        const Vec2 c = pan.node->getCenter();
        if (l == Noodle) Gen.GetSprite(pan.node, 1.0f, "T3_NdlPanC.png", c);
        // The layers are added from back to front, with the food between the back and front water.
        // The rim has depth 1 and so lies over them all.
        pan.waterBack = Gen.GetSprite(pan.node, 1.0f, layout.water, c, 0, 0);
        pan.food = Gen.GetSprite(pan.node, 1.0f, layout.rawFood, c);
        pan.food->setVisible(false);
        pan.cooked = Gen.GetSprite(pan.node, 1.0f, layout.cookedFood, c, 0, 0);
        pan.waterFront = Gen.GetSprite(pan.node, 1.0f, layout.frontWater, c, 0, 0);
        Gen.GetSprite(pan.node, 1.0f, layout.rim, c, 1);
        pan.steam = ParticleSystem::create("T2_TikkiPar.plist");
        pan.steam->setPosition(layout.emitterAt);
        // Both emitters are stopped at once, so a pan that is not cooking gives off neither steam
        // nor smoke.
        pan.steam->stopSystem();
        pan.node->addChild(pan.steam, 1);
        pan.smoke = ParticleSystem::create(layout.smoke);
        pan.smoke->setPosition(layout.emitterAt);
        pan.smoke->stopSystem();
        pan.node->addChild(pan.smoke, 1);
        pan.dial.Build(pan.node, Vec2(5.0f, 100.0f), 5);
        // The casts give the list one element type; sprites and the dial's timer would not deduce
        // to a common one.
        for (Node* node : {static_cast<Node*>(pan.dial.back), static_cast<Node*>(pan.dial.timer),
                           static_cast<Node*>(pan.waterBack), static_cast<Node*>(pan.waterFront),
                           static_cast<Node*>(pan.cooked)})
            RegisterPausable(node);
        // The pan is hit on its food, through the world point of the layer point.
        Stations(l == Noodle ? NoodlePansTap : PastaPansTap)
            .When(unlocked)
            .On({pan.food}, [this, l, i] { return TapPan(l, i); })
            .When([this, l, i] { return i <= lines[static_cast<std::size_t>(l)].panCount; })
            .HitBy([this, l, i](const taps::Point& point) { return PanHit(l, i, point.local); });
    }

    for (int j = 1; j <= 3; ++j) {
        Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
        bowl.scale = kBowlScale[j];
        Gen.GetSprite(this, bowl.scale, "T3_BowlNpkn.png", layout.napkinPos[j], 5);
        bowl.node = Gen.GetSprite(this, bowl.scale, "T3_MainBowl.png",
                                  line.unlocked ? layout.bowlPos[j] : ParkPosition, 5);
        // The tag is what CheckEmptyBowl searches for, and it later holds the dish. Hidden bowls
        // are tagged Empty too, but that lookup stops at bowlCount.
        bowl.node->setTag(PlateState::Empty);
        bowl.node->setVisible(j <= bowlCount);
        bowl.food = Gen.GetSprite(bowl.node, 1.0f, layout.bowlFood, bowl.node->getCenter());
        bowl.food->setVisible(false);
        // Visibility decides whether a bowl can be hit, which shuts out those above bowlCount. The
        // condition captures the node pointer, not the Bowl.
        Stations(l == Noodle ? NoodleBowlsTap : PastaBowlsTap)
            .When(unlocked)
            .On({bowl.node}, [this, l, j] { return TapBowl(l, j); })
            .Local()
            .When([bowl = bowl.node] { return bowl->isVisible(); });
    }
}

// Toppings are registered in the order of the Topping enum, which is also the order in which a tap
// tries them, and kToppings has to follow the same order.
void Truck3::BuildToppings() {
    for (int t = 0; t < ToppingCount; ++t) {
        const ToppingLayout& layout = kToppings[t];
        ToppingStation& topping = toppings[static_cast<std::size_t>(t)];
        topping.unlocked = level >= layout.fromLevel;
        topping.node =
            Gen.GetSprite(this, layout.scale, layout.image, topping.unlocked ? layout.pos : ParkPosition, 5);
        Stations(ToppingsTap)
            .On({topping.node},
                [this, t] {
                    // A tutorial step is not spent on a topping no bowl can take yet (its food still flying).
                    if (IS_HINT && ToppingTarget(t) == 0) return taps::Result::Passed;
                    // Outside a lesson the tap is taken even when no bowl has room for the
                    // topping, and TapTopping deals with that case.
                    if (!CanTouch(kToppings[t].code)) return taps::Result::Passed;
                    TapTopping(t);
                    return taps::Result::Taken;
                })
            .Local()
            .When([this, t] { return toppings[static_cast<std::size_t>(t)].unlocked; });
        const Vec2 c = topping.node->getCenter();
        char name[32];
        switch (t) {
        case Veg:
            for (int k = 1; k <= 7; ++k) {
                std::snprintf(name, sizeof name, "T3_Vegies%d.png", k);
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
            }
            break;
        case Cheese:
            // The plate itself is not added to pieces, so only the slices hop.
            Gen.GetSprite(topping.node, 1.0f, "T3_PltChs.png", Vec2(43.0f, 50.0f));
            for (const Vec2& at : kCheeseSlices)
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, "T3_PltChsSlc.png", at));
            break;
        case Red:
        case White: {
            Gen.GetSprite(topping.node, 1.0f, t == Red ? "T3_RS_BwlL.png" : "T3_WS_BwlL.png", c);
            Sprite* spoon =
                Gen.GetSprite(topping.node, 1.0f, t == Red ? "T3_RS_BwlS.png" : "T3_WS_BwlS.png", kSpoonRest);
            spoon->setRotation(-45.0f);
            // A sauce has a single piece, its spoon; the bowl under it stays still.
            topping.pieces.push_back(spoon);
            break;
        }
        // Only PastaChs is left for this branch. A topping added to the enum without its own case
        // would also get the pasta cheese pieces.
        default:
            for (int k = 1; k <= 4; ++k) {
                std::snprintf(name, sizeof name, "T3_PChsPltC%d.png", k);
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
            }
            break;
        }
    }
}
