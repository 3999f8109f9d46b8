#pragma once

#include "GameDriverFixture.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "foundation/GameState.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/PopupManager.h"

#include <string>

// The level map and the main menu run on the real game through the driver; saved progress is set
// up as fixtures (keys, lives, the refill clock) right after the game's first start.
class LevelMapTest : public GameDriverTest {
protected:
    static engine::SettingsStore& Store() { return engine::SettingsStore::getInstance(); }

    static void SetKeys(int truck1, int truck2 = 0, int truck3 = 0) {
        Store().setIntegerForKey("TRUCK1KEY", truck1);
        Store().setIntegerForKey("TRUCK2KEY", truck2);
        Store().setIntegerForKey("TRUCK3KEY", truck3);
        Store().flush();
    }
    // Marks the map's first-time hints as done, for tests about other things.
    static void HintsSeen() {
        for (const char* key : {"HINT_UPGRADE", "HINT_BOOST1", "HINT_BOOST2", "HINT_BOOST3", "HINT_SHOP",
                                "HINT_DAILY", "HINT_SPIN"})
            Store().setBoolForKey(key, true);
        Store().flush();
    }
    static void SetLives(int lives) {
        Store().setIntegerForKey("Life", lives);
        Store().flush();
    }
    static void SetRefillPeriod(bool running, long long start) {
        Store().setBoolForKey("isrunning", running);
        Store().setIntegerForKey("SaveTime", static_cast<int>(start));
        Store().flush();
    }

    // Replaces the running scene (between frames: at once) and runs one frame.
    template <class Screen> Screen* Show() {
        Director()->replaceScene(Screen::createScene());
        D().advanceFrames(1);
        return dynamic_cast<Screen*>(this->Screen());
    }
    LevelScreen* ShowTrucks() {
        CSCENENO = 1;
        return Show<LevelScreen>();
    }
    LevelScreen* ShowLevels(int truck) {
        CSCENENO = 2;
        TRUCKNO = truck;
        return Show<LevelScreen>();
    }
    LevelScreen* Map() { return dynamic_cast<LevelScreen*>(Screen()); }
    MainScreen* Menu() { return dynamic_cast<MainScreen*>(Screen()); }

    // The first child of the node (at any depth) showing the image, or null.
    static engine::Node* ChildByImage(engine::Node* parent, const std::string& image) {
        if (!parent) return nullptr;
        for (engine::Node* child : parent->getChildren()) {
            if (engine::testkit::imageOf(*child) == image) return child;
            if (engine::Node* found = ChildByImage(child, image)) return found;
        }
        return nullptr;
    }
    static std::string Text(const engine::Label* label) { return label ? label->getString() : "<none>"; }

    // The level button of a global level on the level page, or null.
    engine::Button* LevelButton(int level) {
        LevelScreen* map = Map();
        if (!map) return nullptr;
        for (engine::Button* button : map->levelButtons)
            if (button->getTag() == level) return button;
        return nullptr;
    }
    enum class LevelState { Completed, Current, Locked };
    static LevelState StateOf(const engine::Button* button) {
        if (!button->isEnabled()) return LevelState::Locked;
        return button->getOpacity() == 254 ? LevelState::Completed : LevelState::Current;
    }
};
