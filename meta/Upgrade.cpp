#include "meta/Upgrade.h"

#include "foundation/Placeholder.h"

engine::Scene* Upgrade::createScene() {
    return MakePlaceholderScene<Upgrade>(PlaceholderBack::Pop);
}
