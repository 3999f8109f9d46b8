#include "meta/Multiplayer.h"

#include "foundation/Placeholder.h"

engine::Scene* Multiplayer::createScene() {
    return MakePlaceholderScene<Multiplayer>(PlaceholderBack::Ignore);
}
