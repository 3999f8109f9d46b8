// Achievement progress counted during a level is not booked count by count: it joins the next
// booking, at the latest the level's end, going to the background or exit. A kill in the middle
// of a level loses only the counts of that level; a kill after its end loses none.
#include "PopupFixture.h"

#include "tests/engine/TempFolder.h"
#include "tests/game/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using kitchentest::KitchenSession;
using kitchentest::LevelSetup;
using kitchentest::Outcome;
using kitchentest::ScriptedPlayer;

// The achievement rows of the first kitchen as the save file in `folder` holds them now (what a
// kill at this instant would leave).
std::map<int, int> RowsInFile(const std::string& folder) {
    std::map<int, int> rows;
    const auto values =
        engine::SettingsStore::parse(readText(folder + "/" + engine::SettingsStore::kFileName));
    if (!values) return rows;
    for (int row = 1; row <= 4; ++row) {
        auto it = values->find("TotalAchivement" + std::to_string(row));
        rows[row] =
            it != values->end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
    }
    return rows;
}

std::map<int, int> RowsInMemory() {
    std::map<int, int> rows;
    for (int row = 1; row <= 4; ++row) rows[row] = Storage::GetTotalAchivement(row);
    return rows;
}

class LevelProgressBookingTest : public PopupTest {
public:
    using PopupTest::D;
    using PopupTest::Find;
    using PopupTest::P;
    using PopupTest::Settle;
    using PopupTest::Tap;

protected:
    std::map<int, int> InFile() { return RowsInFile(D().saveFolder()); }
    // Counts a served customer and two dishes made, as a kitchen does, without booking them.
    void CountSomeProgress() {
        TRUCKNO = 1;
        Storage::AddTotalAchivement(1);
        Storage::AddTotalAchivement(2);
        Storage::AddTotalAchivement(2);
    }
};

// Every way a level ends (and going to the background) books what was counted, whatever else it
// books or does not.
TEST_F(LevelProgressBookingTest, EveryEndOfALevelBooksTheCountsOfTheLevel) {
    struct Case {
        const char* what;
        std::function<void(LevelProgressBookingTest&)> end;
    };
    const Case cases[] = {
        {"won", [](LevelProgressBookingTest& t) { t.P().ShowLevelComplete(12); }},
        {"failed", [](LevelProgressBookingTest& t) { t.P().ShowLevelFailed(3); }},
        {"quit",
         [](LevelProgressBookingTest& t) {
             t.P().ShowQuitPopup();
             t.Settle();
             t.Tap(t.Find(t.P().QuitPopup(), "CMN_QT_Popok.png"));
         }},
        {"time up: the extension offer", [](LevelProgressBookingTest& t) { t.P().ShowTimePopup(); }},
        {"customers out: the extension offer",
         [](LevelProgressBookingTest& t) { t.P().ShowCustomerPopup(); }},
        {"an extra rule broken: the second chance",
         [](LevelProgressBookingTest& t) { t.P().ShowSecondCPop(); }},
        {"to the background",
         [](LevelProgressBookingTest& t) {
             t.D().background();
             t.D().foreground();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewOwner();
        Storage::SetLife(3);
        const std::map<int, int> before = InFile();
        CountSomeProgress();
        const std::map<int, int> counted = RowsInMemory();
        EXPECT_NE(counted, before);
        EXPECT_EQ(InFile(), before) << "each count was booked on its own";

        c.end(*this);
        EXPECT_EQ(InFile(), counted);
        EXPECT_EQ(RowsInMemory(), counted);
        EXPECT_FALSE(engine::SettingsStore::getInstance().hasUnbookedChanges());
    }
}

// The counts still waiting to be booked are lost by a kill, and nothing else is; the next start
// counts on from what was booked.
TEST_F(LevelProgressBookingTest, AKillLosesOnlyTheCountsNotBookedYet) {
    const int coins = Storage::GetTotalCoin();
    CountSomeProgress();
    Storage::AddCoins(40); // books the counts above with it
    const std::map<int, int> booked = RowsInMemory();
    CountSomeProgress();
    ASSERT_TRUE(D().killAndRestart());
    EXPECT_EQ(RowsInMemory(), booked);
    EXPECT_EQ(Storage::GetTotalCoin(), coins + 40);
}

// The headless driver's exit books and syncs the counts into a save folder that outlives it.
TEST_F(LevelProgressBookingTest, ExitBooksTheCounts) {
    TempFolder folder;
    engine::testkit::BootOptions options;
    options.saveFolder = folder.str();
    Boot(options);
    CountSomeProgress();
    const std::map<int, int> counted = RowsInMemory();
    EXPECT_NE(RowsInFile(folder.str()), counted);
    D().shutdown();
    EXPECT_EQ(RowsInFile(folder.str()), counted);
    driver_.reset();
}

// A whole level played by touches: while it runs the save file keeps what was booked at its start
// (a kill there loses only this level's counts); once the level-complete popup shows, the file has
// every count and a kill loses none of them.
TEST(LevelProgressBooking, AWholeLevelBooksItsCountsAtItsEnd) {
    LevelSetup setup;
    setup.level = 5;
    // Booked before the level, at the first start only (the harness runs `before` at every start).
    auto firstStart = std::make_shared<bool>(true);
    setup.before = [firstStart] {
        if (!std::exchange(*firstStart, false)) return;
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        store.setIntegerForKey("TotalAchivement1", 40);
        store.flush();
    };
    KitchenSession session(setup);
    engine::testkit::Driver& d = session.driver();
    ASSERT_NE(session.kitchen(), nullptr);
    const std::string folder = d.saveFolder();
    const std::string atStart = readText(folder + "/" + engine::SettingsStore::kFileName);
    ASSERT_EQ(RowsInFile(folder)[1], 40);

    ScriptedPlayer player(session);
    const double start = d.now();
    while (Storage::GetTotalAchivement(1) < 42 && d.now() - start < 300.0) {
        player.Step();
        d.advanceFrames(5);
    }
    ASSERT_GE(Storage::GetTotalAchivement(1), 42);
    EXPECT_EQ(readText(folder + "/" + engine::SettingsStore::kFileName), atStart)
        << "something was booked in the middle of the level";

    ASSERT_EQ(player.Play().outcome, Outcome::Won);
    const std::map<int, int> counted = RowsInMemory();
    EXPECT_GT(counted.at(1), 42);
    EXPECT_EQ(RowsInFile(folder), counted);
    ASSERT_TRUE(d.killAndRestart());
    EXPECT_EQ(RowsInMemory(), counted);
}

} // namespace
