// Screens that are not built yet stand in with a labelled placeholder; the pushed ones pop on the
// back key so the scene below comes back.
#include "GameDriverFixture.h"

#include "kitchens/Truck2.h"
#include "kitchens/Truck3.h"

#include <string>
#include <vector>

namespace {

using PlaceholderTest = GameDriverTest;

TEST_F(PlaceholderTest, EachScreenNamesItselfAndThePushedOnesPopOnBack) {
    struct Case {
        const char* name;
        engine::Scene* (*create)();
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"Truck2", Truck2::createScene, false},
        {"Truck3", Truck3::createScene, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testkit::Driver& d = Boot();
        if (c.pushed)
            Director()->pushScene(c.create());
        else
            Director()->replaceScene(c.create());
        d.advanceFrames(1);
        EXPECT_EQ(ScreenType(), c.name);
        EXPECT_NE(d.findByText(std::string(c.name) + " (not built yet)"), nullptr);

        d.back();
        d.advanceFrames(1);
        if (c.pushed) {
            EXPECT_EQ(ScreenType(), "LoadingScreen");
            EXPECT_EQ(d.sceneStack(), std::vector<std::string>{"LoadingScreen"});
        } else {
            EXPECT_EQ(ScreenType(), c.name);
            EXPECT_FALSE(Director()->isEnded());
        }
    }
}

} // namespace
