#include "meta/Purchase.h"

#include "foundation/Placeholder.h"

engine::Scene* Purchase::createScene() {
    return MakePlaceholderScene<Purchase>(PlaceholderBack::Pop);
}
