#include "kitchens/Truck3.h"

#include "foundation/Placeholder.h"

engine::Scene* Truck3::createScene() {
    return MakePlaceholderScene<Truck3>(PlaceholderBack::Ignore);
}
