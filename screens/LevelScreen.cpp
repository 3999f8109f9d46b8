#include "screens/LevelScreen.h"

#include "foundation/Placeholder.h"

engine::Scene* LevelScreen::createScene() {
    return MakePlaceholderScene<LevelScreen>(PlaceholderBack::Ignore);
}
