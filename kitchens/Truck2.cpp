#include "kitchens/Truck2.h"

#include "foundation/Placeholder.h"

engine::Scene* Truck2::createScene() {
    return MakePlaceholderScene<Truck2>(PlaceholderBack::Ignore);
}
