#include "screens/MainScreen.h"

#include "foundation/Placeholder.h"

engine::Scene* MainScreen::createScene() {
    return MakePlaceholderScene<MainScreen>(PlaceholderBack::Ignore);
}
