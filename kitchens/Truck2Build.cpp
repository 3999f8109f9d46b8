// The burger kitchen's build: the station counts and unlocks, the scenery, the dustbin and its rows,
// then each station line builds itself (Truck2CookLine, Truck2Plates, Truck2Toppings, Truck2Fries,
// Truck2Coke) in the order the scene has always been built.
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

namespace truck2 {

// The row picked by `which` also names the Truck2 member that receives the sprite, through a
// pointer to member. The sprite has zero opacity and sits at z -5, so it serves as a hit rectangle
// whose size comes from the row's two scales.
void AddTapArea(Truck2& kitchen, TapArea which) {
    const TapAreaRow& row = kTapAreas[which];
    Sprite* area = Gen.GetSprite(&kitchen, 1.0f, "CMN_DmySquare.png", row.at, -5);
    area->setScale(row.scaleX, row.scaleY);
    area->setOpacity(0);
    kitchen.*row.area = area;
}

} // namespace truck2

void Truck2::BuildStations() {
    for (const StationCountRow& row : kStationCounts) this->*row.count = StationCount(row.appliance);
    for (const Unlock& unlock : kUnlocks) this->*unlock.flag = level >= unlock.fromLevel;

    for (const Prop& prop : kScenery) Gen.GetSprite(this, 1.0f, prop.image, prop.at, prop.z);
    dustbin = Gen.GetSprite(this, 1.0f, "T2_Dustbin.png", kDustbinPos, 6);
    // A double tap on a burnt or unwanted item (CheckDelete, from the station taps) throws it away.
    bin.OnDustbin(BinTikki, [this](int stove) { return stoveLine.Throw(stove); });
    bin.OnDustbin(BinBurgerPlate, [this](int plate) { return plates.Throw(false, plate); });
    bin.OnDustbin(BinSausage, [this](int pan) { return panLine.Throw(pan); });
    bin.OnDustbin(BinHotdogPlate, [this](int plate) { return plates.Throw(true, plate); });
    bin.OnDustbin(BinFries, [this](int) { return friesLine.Throw(); });

    stoveLine.Build();
    plates.Build();
    panLine.Build();
    toppingBoard.Build();

    noSpace = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    noSpace->setVisible(false);
    blockSign = Gen.GetSprite(this, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    blockSign->setVisible(false);

    friesLine.Build();
    cokeLine.Build();

    pointer = Gen.GetSprite(this, 1.0f, "Indication.png", ParkPosition, 16);
}
