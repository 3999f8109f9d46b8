#include "kitchens/Truck1.h"

#include "foundation/Placeholder.h"

engine::Scene* Truck1::createScene() {
    return MakePlaceholderScene<Truck1>(PlaceholderBack::Ignore);
}
