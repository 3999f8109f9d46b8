/*
 * Ties scene ids to the functions that build the scenes: a constant table pairs an id with a
 * static createScene, and one loop hands the pairs to the scene directory. Code that asks the
 * directory for one of these scenes needs that loop to have run first.
 */
#include "meta/GameScenes.h"

#include "foundation/SceneDirectory.h"
#include "kitchens/Truck1.h"
#include "kitchens/Truck2.h"
#include "kitchens/Truck3.h"
#include "meta/Multiplayer.h"
#include "meta/Purchase.h"
#include "meta/SpinView.h"
#include "meta/Upgrade.h"
#include "screens/LevelScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MainScreen.h"

namespace {

struct SceneMaker {
    SceneId id;
    scenes::Maker make;
};

// A scene id without a row here gets no maker from the loop below.
constexpr SceneMaker kGameScenes[] = {
    {SceneId::Loading, &LoadingScreen::createScene}, {SceneId::MainMenu, &MainScreen::createScene},
    {SceneId::LevelMap, &LevelScreen::createScene},  {SceneId::Shop, &Purchase::createScene},
    {SceneId::Upgrades, &Upgrade::createScene},      {SceneId::LuckySpin, &SpinView::createScene},
    {SceneId::Versus, &Multiplayer::createScene},    {SceneId::Kitchen1, &Truck1::createScene},
    {SceneId::Kitchen2, &Truck2::createScene},       {SceneId::Kitchen3, &Truck3::createScene},
};

} // namespace

void RegisterGameScenes() {
    for (const SceneMaker& scene : kGameScenes) scenes::Register(scene.id, scene.make);
}
