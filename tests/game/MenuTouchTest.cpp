// Every live button of the main menu and the level map, tapped at its centre: the touch reaches
// that button and no other, and no two hit boxes (sizes from the asset catalogue) overlap.
#include "LevelMapFixture.h"

#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Rect;
using engine::testkit::worldBox;

// Taps one button at a time and asks every listed button whether it reacted. Each test sets up the
// save and passes CheckScreen a function that shows the screen, waits for it to settle and lists
// its buttons. CheckScreen first compares the hit boxes in pairs, then calls that function again
// before each tap. The list points into the screen just shown and its reaction checks remember the
// resting look, so it must be built after the slide-ins and used before the next show. The node
// that is tapped and the one that reacts can differ.
struct LiveButton {
    std::string name;
    Node* target = nullptr;        // where the finger lands
    std::function<bool()> reacted; // the button's own answer to a press
};

class MenuTouchTest : public LevelMapTest {
protected:
    // A press pulse or press opacity on the node.
    static std::function<bool()> Pressed(Node* node) {
        // Read when the list is built, not when the check runs. A button resting at 0.8 counts as
        // pressed below 0.799; growing does not count, while any change of opacity does.
        const float rest = node->getScale();
        const int opacity = node->getOpacity();
        return [node, rest, opacity] {
            return node->getScale() < rest - 1e-3f || node->getOpacity() != opacity;
        };
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // Strict comparisons: boxes that merely share an edge, such as 0 to 10 and 10 to 20, do
        // not overlap.
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    }
    // A skeleton's hit box is its pose bounds, in world space.
    static Rect HitBox(Node* node) {
        if (auto* skeleton = dynamic_cast<engine::SkeletonNode*>(node)) {
            const Rect local = skeleton->getLocalBounds();
            const engine::Vec2 a = skeleton->convertToWorldSpace(local.origin);
            const engine::Vec2 b = skeleton->convertToWorldSpace(
                local.origin + engine::Vec2(local.size.width, local.size.height));
            // A mirrored node swaps its corners, so the smaller coordinate becomes the origin and
            // the size is made positive. Two corners are enough only while the node is not
            // rotated.
            return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        }
        return worldBox(*node);
    }

    // Builds the screen afresh for each button (so one press cannot disturb the next), taps the
    // button's centre and checks who answered within the first frames of the press.
    void CheckScreen(const std::string& screen, const std::function<std::vector<LiveButton>()>& show) {
        const std::vector<LiveButton> first = show();
        // An empty list would let both loops pass without checking anything.
        ASSERT_FALSE(first.empty());
        // Runs before the next show, while the nodes of this first list are still on screen.
        // Starting j at i + 1 takes each pair once.
        for (std::size_t i = 0; i < first.size(); ++i)
            for (std::size_t j = i + 1; j < first.size(); ++j)
                EXPECT_FALSE(Overlap(HitBox(first[i].target), HitBox(first[j].target)))
                    << screen << ": " << first[i].name << " overlaps " << first[j].name;

        for (std::size_t i = 0; i < first.size(); ++i) {
            const std::vector<LiveButton> buttons = show();
            // The index i must mean the same button in every list, so the lists have to agree in
            // length.
            ASSERT_EQ(buttons.size(), first.size());
            const LiveButton& tapped = buttons[i];
            SCOPED_TRACE(screen + ": " + tapped.name);
            // The result is dropped on purpose: it clears addresses opened earlier, so the video
            // channel's check sees only what this tap opens.
            D().newUrls();
            D().tap(engine::testkit::worldCentre(*tapped.target));
            // Kept short because a reaction passes: the main menu's video icon is back at full
            // opacity a second after its tap.
            D().advance(0.1);
            for (const LiveButton& other : buttons) {
                // Comparing addresses works because both references point into the same vector.
                if (&other == &tapped)
                    EXPECT_TRUE(other.reacted()) << "the tap did not reach " << other.name;
                else
                    EXPECT_FALSE(other.reacted()) << "the tap also reached " << other.name;
            }
        }
    }
};

TEST_F(MenuTouchTest, MainMenu) {
    Boot();
    CheckScreen("main menu", [this] {
        MainScreen* menu = Show<MainScreen>();
        // Versus, the last button to go live, does so at 1.4 s, and its opacity then goes from 254
        // to 255. Listing the buttons earlier would make that change look like a press.
        D().advance(2.0);
        std::vector<LiveButton> buttons;
        const char* names[] = {"play", "more games", "versus"};
        for (int i = 0; i < MainScreen::ButtonCount; ++i)
            buttons.push_back({names[i], menu->tapSprite[i], Pressed(menu->mainMenuButton[i])});
        buttons.push_back({"settings", menu->settingsButton, Pressed(menu->settingsButton)});
        engine::Sprite* icon = menu->videoIcon;
        // This icon answers by dropping to opacity 254, so that exact value is checked.
        buttons.push_back({"video channel", icon, [icon] { return icon->getOpacity() == 254; }});
        return buttons;
    });
}

TEST_F(MenuTouchTest, TopBar) {
    Boot();
    SetKeys(3);
    HintsSeen();
    // Both pages carry the same three buttons, so one list serves the truck page (1) and the level
    // page (2).
    for (int page : {1, 2}) {
        CheckScreen(page == 1 ? "truck page top bar" : "level page top bar", [this, page] {
            LevelScreen* map = page == 1 ? ShowTrucks() : ShowLevels(1);
            D().advance(1.0);
            return std::vector<LiveButton>{{"back", map->backButton, Pressed(map->backButton)},
                                           {"coins", map->coinsPanel, Pressed(map->coinsPanel)},
                                           {"diamonds", map->diamondsPanel, Pressed(map->diamondsPanel)}};
        });
    }
}

TEST_F(MenuTouchTest, TruckPage) {
    Boot();
    SetKeys(20, 40, 0);
    CheckScreen("truck page", [this] {
        LevelScreen* map = ShowTrucks();
        D().advance(1.0);
        std::vector<LiveButton> buttons = {{"back", map->backButton, Pressed(map->backButton)},
                                           {"coins", map->coinsPanel, Pressed(map->coinsPanel)},
                                           {"diamonds", map->diamondsPanel, Pressed(map->diamondsPanel)}};
        // The finger lands on the tap area, but the building shows the press. Names count from 1,
        // indices from 0.
        for (int t = 0; t < 3; ++t)
            buttons.push_back(
                {"truck " + std::to_string(t + 1), map->trucks[t].tapArea, Pressed(map->trucks[t].building)});
        // On the map the icon is judged by the address it opens, not by its look.
        buttons.push_back({"video channel", map->videoIcon, [this] { return !D().newUrls().empty(); }});
        return buttons;
    });
}

TEST_F(MenuTouchTest, LockedTruckPopup) {
    Boot();
    SetKeys(3);
    HintsSeen();
    CheckScreen("locked-truck popup", [this] {
        LevelScreen* map = ShowTrucks();
        D().tapNode(map->trucks[1].tapArea);
        D().advance(1.5);
        // Confirms that the popup came up before its buttons are listed. An ASSERT cannot be used
        // here, since the lambda returns a value.
        EXPECT_EQ(map->lockedPanel->getTag(), 2);
        // Only what should answer while the popup is up is listed; OK and the video icon must also
        // keep clear of each other.
        return std::vector<LiveButton>{
            {"OK", map->lockedOk, Pressed(map->lockedOk)},
            {"video channel", map->videoIcon, [this] { return !D().newUrls().empty(); }}};
    });
}

TEST_F(MenuTouchTest, LevelPage) {
    Boot();
    SetKeys(4);
    HintsSeen();
    CheckScreen("level page", [this] {
        LevelScreen* map = ShowLevels(1);
        D().advance(1.5);
        std::vector<LiveButton> buttons = {{"back", map->backButton, Pressed(map->backButton)},
                                           {"coins", map->coinsPanel, Pressed(map->coinsPanel)},
                                           {"diamonds", map->diamondsPanel, Pressed(map->diamondsPanel)}};
        // In the order of the side button indices; the names appear only in failure messages.
        const char* sides[] = {"achievements", "settings",   "shop",  "free diamonds",
                               "daily reward", "lucky spin", "versus"};
        for (int s = 0; s < LevelScreen::SideCount; ++s)
            buttons.push_back({sides[s], map->sideButtons[s], Pressed(map->sideButtons[s])});
        // Levels 1..4 done and 5 current: the live buttons of the first page.
        for (int level = 1; level <= 5; ++level) {
            engine::Button* button = LevelButton(level);
            buttons.push_back({"level " + std::to_string(level), button, Pressed(button)});
        }
        return buttons;
    });
}

} // namespace
