/*
 * Answers the noodle kitchen's questions about its lines (a free pan or bowl, making times, the
 * picture of a dish in a bowl), starts the soup and custard machines and blinks the dustbin lid.
 * The lookups read the tags that the build sets on pans and bowls, and return 0 when there is
 * nothing free. Line arguments are LineKind values used directly as an index into lines.
 */
#include "kitchens/Truck3.h"
#include "kitchens/Truck3Layout.h"

#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"

using namespace engine;
using namespace truck3;

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck3::CheckEmptyPan(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    // The pans of a locked line are built too and tagged Idle, so without this test they would
    // count as free.
    if (!line.unlocked) return 0;
    return FirstTagged(line.pans, line.panCount, StationState::Idle);
}

int Truck3::CheckEmptyBowl(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    if (!line.unlocked) return 0;
    return FirstTagged(line.bowls, bowlCount, PlateState::Empty);
}

float Truck3::GetNdlMakingTime() const {
    // Appliance numbers match those BuildStations passes to StationCount: 1 noodle pans, 2 pasta
    // pans, 3 soup, 4 custard.
    return ApplianceMakingTime(1);
}

float Truck3::GetPstMakingTime() const {
    return ApplianceMakingTime(2);
}

float Truck3::GetSoupMakingTime() const {
    return ApplianceMakingTime(3);
}

float Truck3::GetCstMakingTime() const {
    return ApplianceMakingTime(4);
}

const char* Truck3::BowlFoodImage(int dish) {
    switch (dish) {
    case DishId::Noodles:
        return "T3_BwlNdl1.png";
    case DishId::VegNoodles:
        return "T3_BwlNdl2.png";
    case DishId::CheeseNoodles:
        return "T3_BwlNdl3.png";
    case DishId::VegCheeseNoodles:
        return "T3_BwlNdl4.png";
    case DishId::Pasta:
        return "T3_BwlPst1.png";
    case DishId::RedSaucePasta:
        return "T3_BwlPst2.png";
    case DishId::WhiteSaucePasta:
        return "T3_BwlPst3.png";
    case DishId::RedSauceCheesePasta:
        return "T3_BwlPst4.png";
    case DishId::WhiteSauceCheesePasta:
        return "T3_BwlPst5.png";
    default:
        return "";
    }
}

// ---- Machines -----------------------------------------------------------------------------------------

void Truck3::SoupMaking() {
    soup.Start([this] { return GetSoupMakingTime(); });
}

void Truck3::CustordMaking() {
    custard.Start([this] { return GetCstMakingTime(); },
                  [this] {
                      // Step 2 is shown by the tap on the maker; this callback moves the same
                      // lesson on to step 3.
                      if (Teaches(level, kCustardSteps) && IS_HINT) Hint(0.0f, 3);
                  });
}

// ---- Dustbin ------------------------------------------------------------------------------------------

void Truck3::LidBlink() {
    // Stopping the earlier blink matters when food lands twice in quick succession. With landings
    // at 0 s and 0.15 s, the old Show would bring the lid back at 0.2 s instead of 0.35 s.
    dustbinLid->stopAllActions();
    dustbinLid->setVisible(false);
    dustbinLid->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
}
