// The bread kitchen's build: the bread line, plates, toppings, the juice corner and the dustbin.
#include "kitchens/Truck1.h"
#include "kitchens/Truck1Layout.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

using namespace engine;
using namespace truck1;

// ---- Build --------------------------------------------------------------------------------------------

void Truck1::BuildStations() {
    // The three counts come first: the builders below compare each station's number with them to
    // choose between its layout position and ParkPosition.
    plateCount = StationCount(1, 4);
    machineCount = StationCount(2);
    glassCount = StationCount(3);

    BuildBreadLine();
    BuildPlates();
    BuildToppings();
    BuildJuice();

    dustbin = Gen.GetSprite(this, 1.0f, "T1_Dustbin1.png", kDustbinAt, 2);
    // Each handler gets the station number given with the bin kind, and its bool goes back to the
    // bin: false when nothing went in.
    bin.OnDustbin(BinPlate, [this](int plate) { return ThrowPlate(plate); });
    bin.OnDustbin(BinMachine, [this](int machine) { return ThrowBurntBread(machine); });

    demoRunner = Node::create();
    demoRunner->setPosition(ParkPosition);
    addChild(demoRunner);
    RegisterPausable(demoRunner);
}

void Truck1::BuildBreadLine() {
    breadTable = Gen.GetSprite(this, 1.0f, "Truck1_TableBread.png", kBreadTablePos, 2);
    // The loose breads are children of the table, so kLooseBreadAt is measured in the table's own
    // space and they move with it.
    for (std::size_t i = 0; i < looseBreads.size(); ++i) {
        looseBreads[i] = Gen.GetSprite(breadTable, 1.0f, "T1_TBSingle.png", kLooseBreadAt[i], 1);
    }
    // Taps land on this second, fully transparent sprite, shrunk to 0.95 by 0.7 of the table
    // image, so the table's art and its touch box can be tuned apart.
    breadTapArea = Gen.GetSprite(this, 1.0f, "Truck1_TableBread.png", kBreadTapAreaPos, -200);
    breadTapArea->setScale(kBreadTapAreaScaleX, kBreadTapAreaScaleY);
    breadTapArea->setOpacity(0);
    Stations(PantryTap)
        .On({breadTapArea},
            [this] {
                if (CanTouch(BreadTable)) TapBreadTable();
            })
        .Local();
    breadNoSpace = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", kBreadNoSpacePos, 12);
    breadNoSpace->setVisible(false);

    // All three machines are built whatever the level offers, so entries 1..3 hold real nodes and
    // entry 0 stays null. With machineCount 2, machines 1 and 2 stand at their places and machine
    // 3 is parked.
    for (int m = 1; m <= 3; ++m) {
        BreadMachine& machine = machines[static_cast<std::size_t>(m)];
        const Vec2 pos = m <= machineCount ? kMachinePos[m] : ParkPosition;
        machine.node = Gen.GetSprite(this, 1.0f, "Truck1_BreadMO.png", pos, 3);
        machine.node->setTag(StationState::Idle);
        // The toast, dial and smoke are children of the kitchen, not of machine.node, so each adds
        // pos itself: machine 1 at (160, 230) has its toast at (160, 250). Moving the machine's
        // node later would leave them behind.
        machine.toast = Gen.GetSprite(this, 1.0f, "T1_MchBread1.png", pos + kMachineToastAt, 4);
        machine.toast->setVisible(false);
        machine.dial.Build(this, pos + kMachineDialAt, 5);
        machine.ready = ParticleSystem::create("BreadReady.plist");
        machine.ready->setPosition(pos + kMachineSmokeAt);
        machine.ready->stopSystem();
        addChild(machine.ready, 5);
        machine.burn = ParticleSystem::create("BreadBurn.plist");
        machine.burn->setPosition(pos + kMachineSmokeAt);
        machine.burn->stopSystem();
        addChild(machine.burn, 5);
        // The casts give the braced list one element type, which the loop needs. The dial's nodes
        // are read here, so this has to follow dial.Build.
        for (Node* node : {static_cast<Node*>(machine.node), static_cast<Node*>(machine.toast),
                           static_cast<Node*>(machine.dial.back), static_cast<Node*>(machine.dial.timer)})
            RegisterPausable(node);
        // The lambdas outlive this loop, so they capture the number m by value and look the
        // machine up again when they run.
        Stations(BurntMachinesTap)
            .On({machine.node},
                [this, m] {
                    if (!binEnabled || !CanTouch(BurntMachine)) return;
                    PlaySound("ServePick.mp3");
                    CheckDelete(BinMachine, m);
                })
            .Local()
            .When([this, m] {
                // Tags change during play, so burnt is tested on demand: an idle or cooking
                // machine does not take this tap, nor does one beyond machineCount.
                return m <= machineCount &&
                       machines[static_cast<std::size_t>(m)].node->getTag() == StationState::Burnt;
            });
    }
}

void Truck1::BuildPlates() {
    for (int p = 1; p <= 4; ++p) {
        Plate& plate = plates[static_cast<std::size_t>(p)];
        // Plates 3 and 4 are drawn at 0.85. The toast and topping are children built at 1.0 and
        // take on the plate's scale, so their 10 point lift becomes 8.5 there.
        plate.baseScale = kPlateScale[p];
        plate.node = Gen.GetSprite(this, plate.baseScale, "Truck1_TablePlate.png",
                                   p <= plateCount ? kPlatePos[p] : ParkPosition, 2);
        plate.node->setTag(PlateState::Empty);
        plate.toast =
            Gen.GetSprite(plate.node, 1.0f, "T1_PlateBread1.png", plate.node->getCenter() + kPlateFoodAt, 1);
        // The toast's tag holds the dish on the plate, so an empty plate needs both tag 0 and a
        // hidden toast.
        plate.toast->setTag(0);
        plate.toast->setVisible(false);
        plate.topping = Gen.GetSprite(plate.node, 1.0f, "T1_PlateBreadChtny.png",
                                      plate.node->getCenter() + kPlateFoodAt, 2);
        plate.topping->setVisible(false);
        RegisterPausable(plate.node);
        RegisterPausable(plate.toast);
        RegisterPausable(plate.topping);
        Stations(PlatesTap)
            .On({plate.node},
                [this, p] {
                    if (CanTouch(PlateCode)) TapPlate(p);
                })
            .Local()
            .When([this, p] {
                // Hiding a plate's node is enough to stop its taps; the route entry can stay.
                return p <= plateCount && plates[static_cast<std::size_t>(p)].node->isVisible();
            });
    }
}

void Truck1::BuildToppings() {
    for (int k = 1; k <= 5; ++k) {
        const ToppingLayout& layout = kToppings[k];
        ToppingStation& topping = toppings[static_cast<std::size_t>(k)];
        topping.code = layout.code;
        topping.fromLevel = layout.fromLevel;
        // Decided once, at build time, so level must be set before this runs. At level 8 the
        // chocolate (from 4) and pineapple (from 7) are unlocked, while the chutney, salad and
        // fruits are parked.
        topping.unlocked = level >= layout.fromLevel;
        topping.baseScale = layout.scale;
        topping.node =
            Gen.GetSprite(this, layout.scale, layout.image, topping.unlocked ? layout.pos : ParkPosition, 2);
        Gen.GetSprite(topping.node, 1.0f, layout.spoon, topping.node->getCenter() + kSpoonAt, 1);
        topping.block =
            Gen.GetSprite(topping.node, 1.0f, "Level_PlayPop_Block.png", topping.node->getCenter(), 3);
        topping.block->setVisible(false);
        Stations(PantryTap)
            .On({topping.node},
                [this, k] {
                    // A topping kind is not its touch code: kind 4, the salad, has code 6.
                    // CanTouch takes the code, TapTopping the kind.
                    if (CanTouch(toppings[static_cast<std::size_t>(k)].code)) TapTopping(k);
                })
            .Local()
            .When([this, k] { return toppings[static_cast<std::size_t>(k)].unlocked; });
    }
}

void Truck1::BuildJuice() {
    strawberryBowl = Gen.GetSprite(this, 1.0f, "T1_TableStrbryB.png", kStrawberryBowlPos, 2);
    Stations(PantryTap)
        .On({strawberryBowl},
            [this] {
                // While the juice machine runs (tag 1) the bowl ignores taps. The lambda reads
                // juiceMachine only when it runs, so the sprite may be created after this
                // registration.
                if (juiceMachine->getTag() == 0 && CanTouch(StrawberryBowl)) TapBowl();
            })
        .Local();
    bowlNoSpace = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", kBowlNoSpacePos, 12);
    bowlNoSpace->setVisible(false);
    juiceMachine = Gen.GetSprite(this, 0.9f, "T1_JuiceMixer1.png", kJuiceMachinePos, 3);
    // kJuiceMachinePos places this anchor rather than the sprite's centre, so changing either
    // value alone shifts the mixer on screen.
    juiceMachine->setAnchorPoint(kJuiceMachineAnchor);
    juiceMachine->setTag(0);
    juiceDial.Build(this, kJuiceDialPos, 5);
    RegisterPausable(juiceMachine);
    RegisterPausable(juiceDial.back);
    RegisterPausable(juiceDial.timer);

    for (int g = 1; g <= 3; ++g) {
        Glass& glass = glasses[static_cast<std::size_t>(g)];
        const Vec2 pos = g <= glassCount ? kGlassPos[g] : ParkPosition;
        glass.node = Gen.GetSprite(this, 1.0f, "T1_JuiceGlass1.png", pos, 3);
        glass.node->setTag(PlateState::Empty);
        // An empty glass has its juice at scale 0 instead of hidden, so showing juice means
        // scaling it up; setVisible alone would show nothing.
        glass.juice = Gen.GetSprite(glass.node, 0.0f, "T1_JuiceGlassJc.png", glass.node->getCenter(), 1);
        glass.straw =
            Gen.GetSprite(glass.node, 1.0f, "T1_JuiceGlassStr.png", glass.node->getCenter() + kStrawAt, 2);
        glass.straw->setVisible(false);
        // Drawn above the juice (1) and the straw (2), so both appear to be inside the glass.
        glass.front = Gen.GetSprite(glass.node, 1.0f, "T1_JuiceGlassFrt.png", glass.node->getCenter(), 3);
        // The tap area is a sibling of the glass, not a child: it does not follow when glass.node
        // moves or hides, which is why the condition below tests the node's visibility.
        glass.tapArea = Gen.GetSprite(this, 1.0f, "T1_JuiceGlass1.png", pos, -200);
        glass.tapArea->setOpacity(0);
        RegisterPausable(glass.node);
        RegisterPausable(glass.juice);
        RegisterPausable(glass.straw);
        Stations(GlassesTap)
            .On({glass.tapArea},
                [this, g] {
                    if (CanTouch(GlassCode)) TapGlass(g);
                })
            .Local()
            .When([this, g] {
                return g <= glassCount && glasses[static_cast<std::size_t>(g)].node->isVisible();
            });
    }
}

void Truck1::AfterBuild() {
    // These shifts are relative to where the buttons already stand, so the hud must be built first
    // and this must run once; a second call would move them another 40 points.
    if (SCALE_TYPE == 2) {
        hud.cupcakeButton->setPositionX(hud.cupcakeButton->getPositionX() - 40.0f);
        hud.autoServeButton->setPositionX(hud.autoServeButton->getPositionX() - 40.0f);
        hud.pauseButton->setPositionX(hud.pauseButton->getPositionX() + 40.0f);
    }
}
