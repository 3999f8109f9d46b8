#include "GameDriverFixture.h"

#include "engine/services/Log.h"
#include "foundation/SceneDirectory.h"
#include "meta/GameScenes.h"

#include <iterator>
#include <string>

namespace {

// Puts every maker back, whatever a test took away.
class SceneDirectoryTest : public GameDriverTest {
protected:
    void TearDown() override {
        RegisterGameScenes();
        GameDriverTest::TearDown();
    }
};

std::string LayerType(engine::Scene* scene) {
    if (scene == nullptr || scene->getChildrenCount() == 0) return "";
    return scene->getChildren()[0]->typeName();
}

std::size_t SceneWarnings() {
    std::size_t n = 0;
    for (const engine::LogEntry& line : engine::Log::entries())
        n += line.tag == "scenes" && line.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
}

// Each id makes a scene whose layer is the screen that id names, and scene changes by id reach the
// director's log under that screen's name.
TEST_F(SceneDirectoryTest, EveryIdMakesItsScreen) {
    struct Row {
        SceneId id;
        const char* type;
    };
    const Row rows[] = {
        {SceneId::Loading, "LoadingScreen"}, {SceneId::MainMenu, "MainScreen"},
        {SceneId::LevelMap, "LevelScreen"},  {SceneId::Shop, "Purchase"},
        {SceneId::Upgrades, "Upgrade"},      {SceneId::LuckySpin, "SpinView"},
        {SceneId::Versus, "Multiplayer"},    {SceneId::Kitchen1, "Truck1"},
        {SceneId::Kitchen2, "Truck2"},       {SceneId::Kitchen3, "Truck3"},
    };
    static_assert(std::size(rows) == static_cast<std::size_t>(SceneId::Count));
    Boot();
    for (const Row& row : rows) {
        SCOPED_TRACE(scenes::NameOf(row.id));
        EXPECT_EQ(LayerType(scenes::Make(row.id)), row.type);
    }
    engine::testkit::Driver& d = D();
    d.advance(1.0);
    ASSERT_TRUE(scenes::Push(SceneId::Shop));
    d.advance(1.0);
    EXPECT_EQ(d.sceneLog().back().to, "Purchase");
    ASSERT_TRUE(scenes::Replace(scenes::KitchenOf(2), 0.5f));
    d.advance(1.0);
    EXPECT_EQ(d.sceneLog().back().to, "Truck2");
}

TEST_F(SceneDirectoryTest, KitchensByTruck) {
    EXPECT_EQ(scenes::KitchenOf(1), SceneId::Kitchen1);
    EXPECT_EQ(scenes::KitchenOf(2), SceneId::Kitchen2);
    EXPECT_EQ(scenes::KitchenOf(3), SceneId::Kitchen3);
    for (int truck : {0, 4, -1}) EXPECT_EQ(scenes::KitchenOf(truck), SceneId::Count) << truck;
}

// An id without a maker gives no scene and asks the director for nothing, and says so once each
// time; the game refuses to launch without its loading screen instead of showing nothing.
TEST_F(SceneDirectoryTest, AnIdWithoutAMakerSaysSoAndChangesNothing) {
    scenes::Register(SceneId::Upgrades, nullptr);
    scenes::Register(SceneId::Loading, nullptr);
    engine::Log::clear();
    EXPECT_EQ(scenes::Make(SceneId::Upgrades), nullptr);
    EXPECT_EQ(scenes::Make(SceneId::Count), nullptr);
    EXPECT_FALSE(scenes::Push(SceneId::Upgrades, 0.5f));
    EXPECT_FALSE(scenes::Replace(scenes::KitchenOf(7)));
    EXPECT_EQ(SceneWarnings(), 4u);
    EXPECT_EQ(Director()->pendingSceneChanges(), 0u);

    engine::testkit::Driver driver{engine::testkit::BootOptions{}};
    EXPECT_FALSE(driver.boot());
    EXPECT_EQ(driver.runningScene(), nullptr);

    RegisterGameScenes();
    EXPECT_TRUE(scenes::IsRegistered(SceneId::Upgrades));
    EXPECT_TRUE(scenes::IsRegistered(SceneId::Loading));
}

} // namespace
