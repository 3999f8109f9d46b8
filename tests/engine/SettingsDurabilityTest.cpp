// Batches, bookings and syncs of the settings store: what a kill, a failing disk or a power loss
// leaves of the saved progress.
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

#include "FileLayers.h"
#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

using engine::Log;
using engine::LogLevel;
using engine::SettingsMap;
using engine::SettingsStore;
using engine::SettingValue;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class SettingsDurabilityTest : public StoreFixture {
protected:
    // A new process on the real file system: nothing in memory, the same save folder. Its sync
    // thread waits an hour, so only syncNow() syncs.
    SettingsStore& restart() override {
        SettingsStore::resetInstance();
        store().setSaveFolder(folder.str());
        store().setSyncDelay(std::chrono::hours(1));
        return store();
    }
    // The same with a layer under the store.
    SettingsStore& restartOn(std::shared_ptr<engine::fileio::FileLayer> layer, const std::string& where) {
        SettingsStore::resetInstance();
        store().setFileLayer(std::move(layer));
        store().setSaveFolder(where);
        store().setSyncDelay(std::chrono::hours(1));
        return store();
    }
    std::string syncedPath() const { return settingsPath() + SettingsStore::kSyncedSuffix; }
};

// Coins, diamonds and a key as one level completion books them.
struct Triple {
    int coins, diamonds, key;
    bool operator==(const Triple&) const = default;
};
void BookTriple(const Triple& t) {
    SettingsStore::Batch batch;
    SettingsStore& s = SettingsStore::getInstance();
    s.setIntegerForKey("TotalCoins", t.coins);
    s.flush();
    s.setIntegerForKey("TotalDiamonds", t.diamonds);
    s.flush();
    s.setIntegerForKey("TRUCK1KEY", t.key);
    s.flush();
}
Triple ReadTriple() {
    SettingsStore& s = SettingsStore::getInstance();
    return {s.getIntegerForKey("TotalCoins"), s.getIntegerForKey("TotalDiamonds"),
            s.getIntegerForKey("TRUCK1KEY")};
}

TEST_F(SettingsDurabilityTest, ABatchBooksOnceWhenTheOutermostEndsAndReadsSeeItsValues) {
    store().setIntegerForKey("TotalCoins", 100);
    ASSERT_TRUE(store().flush());
    const std::string before = readText(settingsPath());
    const std::uint64_t writes = store().saveStatus().writes;
    {
        SettingsStore::Batch outer;
        store().setIntegerForKey("TotalCoins", 150);
        EXPECT_TRUE(store().flush()) << "inside a batch a flush only marks it";
        {
            SettingsStore::Batch inner;
            store().setIntegerForKey("TotalDiamonds", 3);
            store().flush();
            EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 150);
        }
        EXPECT_TRUE(store().inBatch()) << "the inner batch joined the outer one";
        EXPECT_EQ(store().getIntegerForKey("TotalDiamonds"), 3);
        EXPECT_EQ(readText(settingsPath()), before);
        EXPECT_EQ(store().saveStatus().writes, writes);
    }
    EXPECT_FALSE(store().inBatch());
    EXPECT_EQ(store().saveStatus().writes, writes + 1);
    SettingsStore& s = restart();
    EXPECT_EQ(s.getIntegerForKey("TotalCoins"), 150);
    EXPECT_EQ(s.getIntegerForKey("TotalDiamonds"), 3);

    // Setting what is stored changes nothing and books nothing.
    const std::uint64_t now = s.saveStatus().writes;
    s.setIntegerForKey("TotalCoins", 150);
    EXPECT_TRUE(s.flush());
    {
        SettingsStore::Batch batch;
        s.setIntegerForKey("TotalDiamonds", 3);
    }
    EXPECT_EQ(s.saveStatus().writes, now);

    Log::clear();
    EXPECT_FALSE(s.endBatch()) << "no batch open";
    EXPECT_EQ(settingsLines(LogLevel::Warning), 1u);
}

// A kill before each operation of the batch's booking in turn: the next start finds the three
// values from before or the three new ones, never a mix.
TEST_F(SettingsDurabilityTest, ABatchKilledAtAnyOperationLandsWholeOrNotAtAll) {
    const Triple before{100, 5, 2}, after{250, 6, 3};
    BookTriple(before);
    bool landed = false;
    for (std::size_t killAt = 0; !landed; ++killAt) {
        SCOPED_TRACE("killed at operation " + std::to_string(killAt));
        ASSERT_LT(killAt, 20u);
        auto layer = std::make_shared<KillingFileLayer>(killAt);
        restartOn(layer, folder.str());
        ASSERT_EQ(ReadTriple(), before);
        BookTriple(after);
        EXPECT_EQ(ReadTriple(), after) << "memory keeps the new values";
        landed = !layer->killed();

        restart();
        const Triple found = ReadTriple();
        EXPECT_TRUE(found == before || found == after)
            << found.coins << " " << found.diamonds << " " << found.key;
        EXPECT_EQ(found == after, landed);
        BookTriple(before);
    }
}

// A disk that refuses the booking: the file keeps the old state whole, the failure is logged once
// and shown in the status, and the next booking once the disk takes writes lands everything.
TEST_F(SettingsDurabilityTest, ARefusedBookingIsReportedAndTheNextOneLandsEverything) {
    BookTriple({100, 5, 2});
    for (std::size_t refuseAt : {0u, 1u}) { // the temporary file's write, the rename
        SCOPED_TRACE("refused at operation " + std::to_string(refuseAt));
        const std::string before = readText(settingsPath());
        auto layer = std::make_shared<KillingFileLayer>(refuseAt);
        restartOn(layer, folder.str());
        ReadTriple();
        Log::clear();

        BookTriple({250, 6, 3});
        store().setIntegerForKey("Life", 4);
        EXPECT_FALSE(store().flush());
        EXPECT_EQ(readText(settingsPath()), before);
        EXPECT_FALSE(fs::exists(settingsPath() + ".tmp"));
        SettingsStore::SaveStatus status = store().saveStatus();
        EXPECT_FALSE(status.healthy);
        EXPECT_EQ(status.failures, 2u);
        EXPECT_NE(status.lastError.find("cannot save"), std::string::npos) << status.lastError;
        EXPECT_EQ(settingsLines(LogLevel::Error), 1u) << "one line while it keeps failing";

        layer->heal();
        EXPECT_TRUE(store().flush());
        EXPECT_TRUE(store().saveStatus().healthy);
        EXPECT_EQ(store().saveStatus().lastError, "");
        restart();
        EXPECT_EQ(ReadTriple(), (Triple{250, 6, 3}));
        EXPECT_EQ(store().getIntegerForKey("Life"), 4);
        BookTriple({100, 5, 2});
        store().setIntegerForKey("Life", 0);
        store().flush();
    }
}

// The file is written a value at a time now; it must read exactly as the document dump did.
TEST_F(SettingsDurabilityTest, TheFileTextIsTheJsonDocumentDump) {
    auto reference = [](const SettingsMap& values) {
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            if (auto* i = std::get_if<int>(&value))
                entries[key] = {{"t", "int"}, {"v", *i}};
            else if (auto* b = std::get_if<bool>(&value))
                entries[key] = {{"t", "bool"}, {"v", *b}};
            else
                entries[key] = {{"t", "string"}, {"v", std::get<std::string>(value)}};
        }
        nlohmann::json doc = {{"version", 1}, {"values", std::move(entries)}};
        return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    const SettingsMap cases[] = {
        {},
        {{"TotalCoins", 100}},
        {{"a", INT_MIN}, {"b", INT_MAX}, {"c", 0}, {"d", true}, {"e", false}},
        {{"text", std::string("quote \" backslash \\ tab \t newline \n bell \x07 del \x7f")}},
        {{"utf8", std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x94")}, {"", std::string()}},
        {{"bad\xff key", std::string("a\xff"
                                     "b\xc3")},
         {"Z", 1},
         {"z", 2}},
    };
    for (const SettingsMap& values : cases) {
        SCOPED_TRACE(reference(values));
        EXPECT_EQ(SettingsStore::serialize(values), reference(values));
        fs::remove(settingsPath());
        restart();
        for (const auto& [key, value] : values) {
            if (auto* i = std::get_if<int>(&value))
                store().setIntegerForKey(key, *i);
            else if (auto* b = std::get_if<bool>(&value))
                store().setBoolForKey(key, *b);
            else
                store().setStringForKey(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(readText(settingsPath()), reference(values));
        EXPECT_EQ(store().toJson(), reference(values));
    }
}

// Counter values booked one after another on a device that loses power before any one of the
// operations of the bookings and syncs (one sync after every third booking). Whatever the cut,
// the next start reads a counter that was booked, no older than the last finished sync; never a
// torn or empty save. When the current file did not survive, the loader says so.
TEST_F(SettingsDurabilityTest, APowerLossAnywhereLeavesABookedStateNoOlderThanTheLastSync) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "folder entries reach the device before the data" : "in order");
        auto layer = std::make_shared<PowerLossFileLayer>(early);
        restartOn(layer, "/save");
        // (operations done when a sync finished, the counter it synced)
        std::vector<std::pair<std::size_t, int>> syncs;
        constexpr int kBookings = 10;
        for (int n = 1; n <= kBookings; ++n) {
            store().setIntegerForKey("Counter", n);
            store().setStringForKey("Padding", std::string(static_cast<std::size_t>(n) * 50, 'x'));
            ASSERT_TRUE(store().flush());
            if (n % 3 == 0) {
                ASSERT_TRUE(store().syncNow());
                syncs.emplace_back(layer->operations(), n);
            }
        }
        int fallbacks = 0;
        for (std::size_t cut = 0; cut <= layer->operations(); ++cut) {
            SCOPED_TRACE("power lost before operation " + std::to_string(cut));
            int synced = 0;
            for (const auto& [ops, value] : syncs)
                if (ops <= cut) synced = value;
            Log::clear();
            std::shared_ptr<PowerLossFileLayer> lost = layer->afterPowerLoss(cut);
            restartOn(lost, "/save");
            const int found = store().getIntegerForKey("Counter");
            for (const std::string& name : lost->list("/save"))
                EXPECT_EQ(name.find(".tmp"), std::string::npos)
                    << "a temporary file left after the load: " << name;
            EXPECT_GE(found, synced);
            EXPECT_LE(found, kBookings);
            if (found > 0) {
                EXPECT_EQ(store().getStringForKey("Padding"),
                          std::string(static_cast<std::size_t>(found) * 50, 'x'))
                    << "a torn save";
            }
            // Before the first sync a power loss may cost everything (a start from defaults).
            for (const auto& e : Log::entries()) {
                if (e.level != LogLevel::Warning) continue;
                const bool fellBack = e.message.find("loaded the last synced copy") != std::string::npos;
                fallbacks += fellBack ? 1 : 0;
                EXPECT_TRUE(fellBack || synced == 0) << e.message;
            }
        }
        if (early) {
            EXPECT_GT(fallbacks, 0) << "the worst order must need the synced copy";
        }
    }
}

TEST_F(SettingsDurabilityTest, AnUnreadableSaveFallsBackToTheLastSyncedCopyAndSaysSo) {
    const struct {
        const char* what;
        std::optional<std::string> current; // nullopt: missing
        std::optional<std::string> synced;
        int expected;
    } cases[] = {
        {"torn current file", std::string(R"({"version":1,"values":{"TotalCo)"), std::nullopt, 100},
        {"empty current file", std::string(), std::nullopt, 100},
        {"current file missing", std::nullopt, std::nullopt, 100},
        {"synced copy torn too", std::string("{"), std::string("{\"ver"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.path());
        restart();
        store().setIntegerForKey("TotalCoins", 100);
        store().flush();
        ASSERT_TRUE(store().syncNow());
        EXPECT_EQ(readText(syncedPath()), readText(settingsPath()));
        store().setIntegerForKey("TotalCoins", 200); // booked, not synced
        store().flush();
        if (c.current)
            writeText(settingsPath(), *c.current);
        else
            fs::remove(settingsPath());
        if (c.synced) writeText(syncedPath(), *c.synced);

        Log::clear();
        SettingsStore& s = restart();
        EXPECT_EQ(s.getIntegerForKey("TotalCoins"), c.expected);
        ASSERT_EQ(settingsLines(LogLevel::Warning), 1u);
        const std::string said = Log::entries().back().message;
        EXPECT_NE(said.find(c.expected ? "loaded the last synced copy" : "starting from defaults"),
                  std::string::npos)
            << said;
        if (c.current) {
            EXPECT_EQ(readText(settingsPath() + ".corrupt-1"), *c.current);
        }

        // The next booking writes a good current file again.
        s.setIntegerForKey("Life", 5);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(restart().getIntegerForKey("TotalCoins"), c.expected);
    }
}

// With background syncing off (a save folder thrown away at the end), bookings are only
// brought to the device by syncNow(); turned on again, the thread syncs what is pending.
TEST_F(SettingsDurabilityTest, WithoutBackgroundSyncOnlySyncNowSyncs) {
    store().setBackgroundSync(false);
    store().setSyncDelay(1ms);
    BookTriple({1, 2, 3});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(store().saveStatus().syncs, 0u);
    EXPECT_FALSE(fs::exists(syncedPath()));
    EXPECT_TRUE(store().syncNow());
    EXPECT_EQ(store().saveStatus().syncs, 1u);

    BookTriple({4, 5, 6});
    store().setBackgroundSync(true);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (store().saveStatus().syncs < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(store().saveStatus().syncs, 2u);
    EXPECT_EQ(readText(syncedPath()), readText(settingsPath()));
}

// Bookings hand their state to the sync thread; many of them make one sync, which syncNow()
// does at once (the thread waits an hour here), and the thread does on its own once its delay
// is short.
TEST_F(SettingsDurabilityTest, SyncsAreCoalescedOffTheGameThreadAndSyncNowForcesThem) {
    for (int n = 1; n <= 50; ++n) BookTriple({n, n, n});
    EXPECT_EQ(store().saveStatus().writes, 50u);
    EXPECT_EQ(store().saveStatus().syncs, 0u);
    EXPECT_FALSE(fs::exists(syncedPath()));

    EXPECT_TRUE(store().syncNow());
    EXPECT_EQ(store().saveStatus().syncs, 1u);
    EXPECT_EQ(readText(syncedPath()), readText(settingsPath()));
    EXPECT_TRUE(store().syncNow()) << "nothing new to sync";
    EXPECT_EQ(store().saveStatus().syncs, 1u);

    store().setSyncDelay(1ms);
    BookTriple({7, 8, 9});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (store().saveStatus().syncs < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(store().saveStatus().syncs, 2u);
    EXPECT_EQ(readText(syncedPath()), readText(settingsPath()));

    // Bookings while the thread runs, then the store goes (as at a kill): nothing is left torn.
    for (int n = 0; n < 200; ++n) BookTriple({n, n + 1, n + 2});
    SettingsStore::resetInstance();
    EXPECT_TRUE(SettingsStore::parse(readText(syncedPath())).has_value());
    restart();
    EXPECT_EQ(ReadTriple(), (Triple{199, 200, 201}));
}

// A change made without a booking waits in memory and joins whatever books next: a flush of another
// key, or syncNow() (which books it first, except inside a batch, whose end books it). A kill before
// that loses only the waiting change.
TEST_F(SettingsDurabilityTest, AChangeWithoutABookingJoinsTheNextOne) {
    store().setIntegerForKey("TotalCoins", 10);
    ASSERT_TRUE(store().flush());
    const auto write = [] {
        store().setIntegerForKey("TotalAchivement1", store().getIntegerForKey("TotalAchivement1") + 1);
    };
    const auto inFile = [this](const char* key) {
        const auto values = SettingsStore::parse(readText(settingsPath()));
        const auto it = values ? values->find(key) : SettingsMap::const_iterator{};
        return values && it != values->end() ? std::get<int>(it->second) : 0;
    };

    write();
    write();
    EXPECT_EQ(store().getIntegerForKey("TotalAchivement1"), 2) << "reads see it at once";
    EXPECT_TRUE(store().hasUnbookedChanges());
    EXPECT_EQ(inFile("TotalAchivement1"), 0);
    EXPECT_EQ(store().saveStatus().writes, 1u);
    restart(); // a kill: the booked coins stay, the waiting change is gone
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 10);
    EXPECT_EQ(store().getIntegerForKey("TotalAchivement1"), 0);

    write();
    store().setIntegerForKey("TotalCoins", 11);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("TotalAchivement1"), 1) << "joined the coins' booking";
    EXPECT_FALSE(store().hasUnbookedChanges());

    write();
    {
        SettingsStore::Batch batch;
        store().setIntegerForKey("TotalCoins", 12);
        EXPECT_TRUE(store().syncNow());
        EXPECT_EQ(inFile("TotalCoins"), 11) << "syncNow() books no half of a batch";
        EXPECT_EQ(inFile("TotalAchivement1"), 1);
    }
    EXPECT_EQ(inFile("TotalAchivement1"), 2);

    write();
    const std::uint64_t writes = store().saveStatus().writes;
    EXPECT_TRUE(store().syncNow());
    EXPECT_EQ(store().saveStatus().writes, writes + 1);
    EXPECT_EQ(inFile("TotalAchivement1"), 3);
    EXPECT_EQ(readText(syncedPath()), readText(settingsPath())) << "booked, then synced";
    EXPECT_TRUE(store().syncNow());
    EXPECT_EQ(store().saveStatus().writes, writes + 1) << "nothing more to book";
    restart();
    EXPECT_EQ(store().getIntegerForKey("TotalAchivement1"), 3);
}

// A sync that fails is reported like a refused booking, and tried again.
TEST_F(SettingsDurabilityTest, AFailedSyncIsReportedAndTriedAgain) {
    // Folder, write, rename: the booking goes through; the sync's first step fails.
    auto layer = std::make_shared<KillingFileLayer>(3);
    restartOn(layer, folder.str());
    BookTriple({1, 2, 3});
    ASSERT_FALSE(layer->killed());
    Log::clear();

    EXPECT_FALSE(store().syncNow());
    SettingsStore::SaveStatus status = store().saveStatus();
    EXPECT_FALSE(status.healthy);
    EXPECT_NE(status.lastError.find("sync"), std::string::npos) << status.lastError;
    EXPECT_EQ(settingsLines(LogLevel::Error), 1u);
    EXPECT_FALSE(fs::exists(syncedPath()));

    layer->heal();
    EXPECT_TRUE(store().syncNow()) << "the failed state is synced on the next try";
    EXPECT_TRUE(store().saveStatus().healthy);
    EXPECT_EQ(readText(syncedPath()), readText(settingsPath()));
}

} // namespace
