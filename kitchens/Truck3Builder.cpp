/*
 * Creates the sprites, particles and tap rows of the noodle kitchen and stores the node pointers
 * in the Truck3 object it was given. Counts settles what is unlocked and how many stations show,
 * and the later steps read those values while they build. Locked stations are still created but
 * placed at ParkPosition, so their pointers stay usable. The tap and dustbin callbacks capture the
 * builder itself and reach the kitchen through it, so it has to live as long as they can be
 * called.
 */
#include "kitchens/Truck3Builder.h"
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"

#include <cstdio>

using namespace engine;
using namespace truck3;

void Truck3Builder::Build() {
    // Has to come first: Tables, Line and Machines place and show their nodes by the flags and
    // counts it sets.
    Counts();
    Tables();
    Line(Truck3::Noodle);
    Line(Truck3::PastaLine);
    Toppings();
    Dustbin();
    Machines();
    Signs();
    // Comes after Machines because the soup maker must be built before a batch can start. Custard
    // gets no such call; its making starts from a tap on its maker.
    k.SoupMaking();
}

// ---- Counts and tables ----------------------------------------------------------------------------

void Truck3Builder::Counts() {
    // One bowl count serves both lines. The argument picks the station: 1 and 2 are the pans of
    // the two lines, 3 the soup maker, 4 the custard maker and 5 the bowls.
    k.bowlCount = k.StationCount(5);
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
        line.kind = static_cast<Truck3::LineKind>(l);
        // The comparison includes the level itself, so a line is already open on its fromLevel.
        line.unlocked = k.level >= kLines[l].fromLevel;
        line.panCount = k.StationCount(l == Truck3::Noodle ? 1 : 2);
    }
    k.custardUnlocked = k.level >= kCustardFromLevel;
}

void Truck3Builder::Tables() {
    for (const char* table : {"T3_TableL.png", "T3_TableC.png", "T3_TableR.png", "T3_TableU.png"})
        Gen.GetSprite(&k, 1.0f, table, Vec2(512.0f, 384.0f), 5);
    Gen.GetSprite(&k, 1.0f, "T3_TableNoodle.png", Vec2(155.0f, 107.0f), 5);
    Gen.GetSprite(&k, 1.0f, "T3_TablePasta.png",
                  k.lines[Truck3::PastaLine].unlocked ? Vec2(848.0f, 107.0f) : ParkPosition, 5);
}

// ---- The lines ------------------------------------------------------------------------------------

void Truck3Builder::Line(int l) {
    Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
    const LineLayout& layout = kLines[l];
    // At -100 the square lies below the tables and pans at 5; it is there as the tap area of the
    // supply.
    line.supply =
        Gen.GetSprite(&k, 0.8f, "CMN_DmySquare.png", line.unlocked ? layout.supplyPos : ParkPosition, -100);
    // The unlocked flag is read through the kitchen each time the condition runs, not copied at
    // build time.
    k.Stations(l == Truck3::Noodle ? Truck3::NoodleSupplyTap : Truck3::PastaSupplyTap)
        .When([this, l] { return k.lines[static_cast<std::size_t>(l)].unlocked; })
        .On({line.supply},
            [this, l] {
                if (k.CanTouch(kLines[l].supplyCode)) k.pans.TapSupply(l);
            })
        .Local();
    // Three pans and three bowls are built whatever the counts say, and those above the count are
    // only hidden. Truck3Toppings::Target reads the tag of all three bowls, so their nodes must
    // exist. Numbering starts at 1 because 0 means "none found" in the searches.
    for (int i = 1; i <= 3; ++i) Pan(l, i);
    for (int j = 1; j <= 3; ++j) Bowl(l, j);
}

void Truck3Builder::Pan(int l, int i) {
    const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
    const LineLayout& layout = kLines[l];
    Truck3::Pan& pan = k.lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    pan.node = Gen.GetSprite(&k, layout.panScale, layout.panImage,
                             line.unlocked ? layout.panPos[i] : ParkPosition, 5);
    pan.node->setTag(StationState::Idle);
    pan.node->setVisible(i <= line.panCount);
    const Vec2 c = pan.node->getCenter();
    if (l == Truck3::Noodle) Gen.GetSprite(pan.node, 1.0f, "T3_NdlPanC.png", c);
    // The water and the cooked overlay start at zero opacity because Cook and Simmer fade them in.
    // The food is hidden by its visible flag instead, which Truck3Pans::Hit tests.
    pan.waterBack = Gen.GetSprite(pan.node, 1.0f, layout.water, c, 0, 0);
    pan.food = Gen.GetSprite(pan.node, 1.0f, layout.rawFood, c);
    pan.food->setVisible(false);
    pan.cooked = Gen.GetSprite(pan.node, 1.0f, layout.cookedFood, c, 0, 0);
    pan.waterFront = Gen.GetSprite(pan.node, 1.0f, layout.frontWater, c, 0, 0);
    Gen.GetSprite(pan.node, 1.0f, layout.rim, c, 1);
    pan.steam = ParticleSystem::create("T2_TikkiPar.plist");
    pan.steam->setPosition(layout.emitterAt);
    // Stopped at once so that an idle pan gives off nothing; Cook restarts the steam and AfterBurn
    // the smoke.
    pan.steam->stopSystem();
    pan.node->addChild(pan.steam, 1);
    pan.smoke = ParticleSystem::create(layout.smoke);
    pan.smoke->setPosition(layout.emitterAt);
    pan.smoke->stopSystem();
    pan.node->addChild(pan.smoke, 1);
    pan.dial.Build(pan.node, Vec2(5.0f, 100.0f), 5);
    // Needs the dial to be built already, since its two nodes are read here. The cooking and
    // burning timers run as actions on these nodes, so a node left out would keep running during a
    // pause.
    for (Node* node : {static_cast<Node*>(pan.dial.back), static_cast<Node*>(pan.dial.timer),
                       static_cast<Node*>(pan.waterBack), static_cast<Node*>(pan.waterFront),
                       static_cast<Node*>(pan.cooked)})
        k.RegisterPausable(node);
    // The pan is hit on its food, through the world point of the layer point.
    k.Stations(l == Truck3::Noodle ? Truck3::NoodlePansTap : Truck3::PastaPansTap)
        .When([this, l] { return k.lines[static_cast<std::size_t>(l)].unlocked; })
        .On({pan.food}, [this, l, i] { return k.pans.TapPan(l, i); })
        .When([this, l, i] { return i <= k.lines[static_cast<std::size_t>(l)].panCount; })
        .HitBy([this, l, i](const taps::Point& point) { return k.pans.Hit(l, i, point.local); });
}

void Truck3Builder::Bowl(int l, int j) {
    const Truck3::Line& line = k.lines[static_cast<std::size_t>(l)];
    const LineLayout& layout = kLines[l];
    Truck3::Bowl& bowl = k.lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
    // Kept as the resting size: later animations on the bowl reset to it and end on it.
    bowl.scale = kBowlScale[j];
    Gen.GetSprite(&k, bowl.scale, "T3_BowlNpkn.png", layout.napkinPos[j], 5);
    bowl.node =
        Gen.GetSprite(&k, bowl.scale, "T3_MainBowl.png", line.unlocked ? layout.bowlPos[j] : ParkPosition, 5);
    // The tag holds the whole state of a bowl: Empty, Incoming while food is flying in, or the
    // dish number it contains.
    bowl.node->setTag(PlateState::Empty);
    bowl.node->setVisible(j <= k.bowlCount);
    bowl.food = Gen.GetSprite(bowl.node, 1.0f, layout.bowlFood, bowl.node->getCenter());
    bowl.food->setVisible(false);
    // A hidden bowl takes no taps. That covers bowls above the count and also a bowl whose
    // contents are on the way to a customer or the dustbin.
    k.Stations(l == Truck3::Noodle ? Truck3::NoodleBowlsTap : Truck3::PastaBowlsTap)
        .When([this, l] { return k.lines[static_cast<std::size_t>(l)].unlocked; })
        .On({bowl.node}, [this, l, j] { return k.serving.TapBowl(l, j); })
        .Local()
        .When([node = bowl.node] { return node->isVisible(); });
}

// ---- Toppings -------------------------------------------------------------------------------------

void Truck3Builder::Toppings() {
    // The same index is used for kToppings and k.toppings, so the layout table must follow the
    // order of the topping constants.
    for (int t = 0; t < Truck3::ToppingCount; ++t) {
        const ToppingLayout& layout = kToppings[t];
        Truck3::ToppingStation& topping = k.toppings[static_cast<std::size_t>(t)];
        topping.unlocked = k.level >= layout.fromLevel;
        topping.node =
            Gen.GetSprite(&k, layout.scale, layout.image, topping.unlocked ? layout.pos : ParkPosition, 5);
        k.Stations(Truck3::ToppingsTap)
            .On({topping.node},
                [this, t] {
                    // A tutorial step is not spent on a topping no bowl can take yet (its food still flying).
                    if (IS_HINT && k.ToppingTarget(t) == 0) return taps::Result::Passed;
                    if (!k.CanTouch(kToppings[t].code)) return taps::Result::Passed;
                    // The tap counts as taken even when no bowl fits; Tap then shows the block
                    // sign.
                    k.toppingStations.Tap(t);
                    return taps::Result::Taken;
                })
            .Local()
            .When([this, t] { return k.toppings[static_cast<std::size_t>(t)].unlocked; });
        ToppingPieces(t);
    }
}

// Fills the list that Truck3Toppings::Animate moves, so only moving parts belong in it; plates and
// sauce bowls are created without being added.
void Truck3Builder::ToppingPieces(int t) {
    Truck3::ToppingStation& topping = k.toppings[static_cast<std::size_t>(t)];
    const Vec2 c = topping.node->getCenter();
    // The longest name, T3_PChsPltC4.png, needs 17 bytes with its terminator.
    char name[32];
    switch (t) {
    case Truck3::Veg:
        for (int n = 1; n <= 7; ++n) {
            std::snprintf(name, sizeof name, "T3_Vegies%d.png", n);
            topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
        }
        break;
    case Truck3::Cheese:
        Gen.GetSprite(topping.node, 1.0f, "T3_PltChs.png", Vec2(43.0f, 50.0f));
        // One slice per table entry, in table order: Animate puts piece n back at
        // kCheeseSlices[n].
        for (const Vec2& at : kCheeseSlices)
            topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, "T3_PltChsSlc.png", at));
        break;
    case Truck3::Red:
    case Truck3::White: {
        const bool red = t == Truck3::Red;
        Gen.GetSprite(topping.node, 1.0f, red ? "T3_RS_BwlL.png" : "T3_WS_BwlL.png", c);
        Sprite* spoon =
            Gen.GetSprite(topping.node, 1.0f, red ? "T3_RS_BwlS.png" : "T3_WS_BwlS.png", kSpoonRest);
        // Same rest angle that Animate returns the spoon to; change both together.
        spoon->setRotation(-45.0f);
        topping.pieces.push_back(spoon);
        break;
    }
    default:
        for (int n = 1; n <= 4; ++n) {
            std::snprintf(name, sizeof name, "T3_PChsPltC%d.png", n);
            topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
        }
        break;
    }
}

// ---- Dustbin, machines, signs ---------------------------------------------------------------------

void Truck3Builder::Dustbin() {
    k.dustbin = Gen.GetSprite(&k, 1.0f, "T3_Dustbin.png", Vec2(1077.0f, 7.0f), 5);
    k.dustbinLid = Gen.GetSprite(k.dustbin, 1.0f, "T3_DustbinO.png", k.dustbin->getCenter());
    // The kinds are the ones TapPan and TapBowl pass to CheckDelete. Each callback returns false
    // when its pan or bowl has nothing to throw.
    for (int l : {Truck3::Noodle, Truck3::PastaLine}) {
        k.bin.OnDustbin(kLines[l].burntKind, [this, l](int pan) { return k.pans.ThrowBurnt(l, pan); });
        k.bin.OnDustbin(kLines[l].bowlKind, [this, l](int bowl) { return k.serving.ThrowBowl(l, bowl); });
    }
}

void Truck3Builder::Machines() {
    // The last argument is the locked flag: soup has no starting level here, while custard passes
    // the opposite of its unlocked flag.
    k.soup.Build(&k, kSoupMaker, k.StationCount(3), false);
    MachineBowlTaps(k.soup, Truck3::SoupBowlsTap, DishId::TomatoSoup, Truck3::SoupBowl,
                    &Truck3Serving::TapSoupBowl);
    k.custard.Build(&k, kCustardMaker, k.StationCount(4), !k.custardUnlocked);
    // The maker takes a tap only when it is idle and its bowls are empty, so a new batch cannot
    // start over unserved custard.
    k.Stations(Truck3::CustardMakerTap)
        .When([this] { return k.custardUnlocked; })
        .On({k.custard.machine}, [this] { k.serving.TapCustardMaker(); })
        .Local()
        .When([this] { return k.custard.IsIdle() && k.IsCustBowlEmpty(); });
    // Set separately because MachineBowlTaps is shared with soup, which needs no unlock condition.
    k.Stations(Truck3::CustardBowlsTap).When([this] { return k.custardUnlocked; });
    MachineBowlTaps(k.custard, Truck3::CustardBowlsTap, DishId::CustardApple, Truck3::CustardBowl,
                    &Truck3Serving::TapCustardBowl);
    for (BatchMachine* machine : {&k.soup, &k.custard}) {
        for (Node* node : machine->Pausable()) k.RegisterPausable(node);
    }
}

// Adds one tap row for each of the machine's three containers, and only a container tagged Full
// reacts. The member pointer selects the serving method, so soup and custard share the same
// checks.
void Truck3Builder::MachineBowlTaps(BatchMachine& machine, int order, int dish, int code,
                                    void (Truck3Serving::*tap)(int)) {
    for (int j = 1; j <= 3; ++j) {
        Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
        k.Stations(order)
            .On({bowl},
                [this, dish, code, tap, j] {
                    // Passed leaves the tap unspent. Once both checks succeed the tap is taken,
                    // even if the serving method finds no customer and just wobbles the bowl.
                    if (!k.serving.TutorialServes(dish) || !k.CanTouch(code)) return taps::Result::Passed;
                    (k.serving.*tap)(j);
                    return taps::Result::Taken;
                })
            .Local()
            .When([bowl] { return bowl->getTag() == PlateState::Full; });
    }
}

void Truck3Builder::Signs() {
    // Both signs wait hidden off their place; a failed supply or topping tap moves one into
    // position and shows it briefly.
    k.noSpaceSign = Gen.GetSprite(&k, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    k.noSpaceSign->setVisible(false);
    k.blockSign = Gen.GetSprite(&k, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    k.blockSign->setVisible(false);

    k.hintPointer = Gen.GetSprite(&k, 1.0f, "Indication.png", ParkPosition, 100);
    // Puts the anchor near the top left corner, so the pulse scales around that point and it stays
    // on the target.
    k.hintPointer->setAnchorPoint(Vec2(0.1f, 0.9f));
    // One pulse lasts 0.8 seconds: 0.3 growing, 0.3 shrinking and 0.2 at rest.
    k.hintPointer->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(0.2f))));
}
