/*
 * Checks the saved-progress accessors against the settings store beneath them: which key a call
 * touches, what it leaves there, what the reader answers, and whether the change is already on
 * disk. Most of the work is table-driven: a row names a key, a write and the expected result, and
 * a loop runs it on an emptied store, calling the fixture's Restart to drop memory and read the
 * save file again. TRUCKNO is shared global state that picks the key of the per-kitchen accessors,
 * so it has to be set after SetUp and before the call. The remaining tests cover out-of-range
 * saved values and the key table that lists the stored keys with their types.
 */
#include "foundation/Storage.h"
#include "foundation/FirstRun.h"
#include "tests/game/SavedProgressFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// One write and its expected effect. The rows are used twice: run one at a time on an emptied
// store to check the exact result, and run one after another on a shared store to check that the
// keys they create are listed in the key table.
struct AccessorCase {
    std::string what;
    int truckno;               // TRUCKNO during the calls
    std::string key;           // the key both functions must use
    std::optional<int> before; // stored before the write; nothing for an absent key
    std::function<void()> write;
    std::function<int()> read;
    int after;                                // what the reader answers after the write
    std::optional<int> stored = std::nullopt; // what the key holds, when that differs (below 0)
    bool booked = true;                       // false: the change joins the next booking
};

// The three functions of one booster with the key they share. Adding takes an amount, while
// removing takes no argument and lowers the count by one, as the rows built from this table
// expect.
struct Booster {
    const char* name;
    const char* key;
    int (*get)();
    void (*add)(int);
    void (*remove)();
};

// Both the write tests and the reader tests loop over this table, so a booster added here gets its
// add, remove, fresh-store and negative-count checks without further code.
const Booster kBoosters[] = {
    {"AddCustomer", "BoostAdCustomer", Storage::GetBoostAddCustomer, Storage::SetBoostAddCustomer,
     Storage::RemoveBoostAddCustomer},
    {"Timer", "BoostAdTime", Storage::GetBoostTimer, Storage::SetBoostTimer, Storage::RemoveBoostTimer},
    {"DoubleCoin", "BoostDoubleCoin", Storage::GetBoostDoubleCoin, Storage::SetBoostDoubleCoin,
     Storage::RemoveBoostDoubleCoin},
    {"InstaCook", "BoostInstaCook", Storage::GetBoostInstaCook, Storage::SetBoostInstaCook,
     Storage::RemoveBoostInstaCook},
    {"NoBurn", "BoostNoBurn", Storage::GetBoostNoBurn, Storage::SetBoostNoBurn, Storage::RemoveBoostNoBurn},
    {"AutoServe", "BoostAutoServe", Storage::GetBoostAutoServe, Storage::SetBoostAutoServe,
     Storage::RemoveBoostAutoServe},
    {"CupCake", "BoostCupCake", Storage::GetBoostCupCake, Storage::SetBoostCupCake,
     Storage::RemoveBoostCupCake},
    {"ExtChance", "BoostExtChance", Storage::GetBoostExtChance, Storage::SetBoostExtChance,
     Storage::RemoveBoostExtChance},
    {"SecondChance", "BoostSecondChance", Storage::GetBoostSecondChance, Storage::SetBoostSecondChance,
     Storage::RemoveBoostSecondChance},
};

// Builds a new list on each call. The fixed rows cover the edge cases, and the loop at the end
// appends three rows for each booster.
std::vector<AccessorCase> AccessorCases() {
    using S = Storage;
    // A count may be stored below 0 but reads as 0: taking 30 from 10 stores -20 and the reader
    // answers 0. The next change starts from that 0 and not from the stored number, so -50 plus 7
    // gives 7. For the same reason, taking INT_MAX from -5 stores -INT_MAX, which still fits an
    // int, where subtracting from -5 itself would overflow. Upgrade levels are brought into 0..3
    // in the same way before and after the step: -4 becomes 1, and INT_MAX becomes 3.
    std::vector<AccessorCase> cases = {
        {"SetLife stores without reading", 1, "Life", 3, [] { S::SetLife(5); }, S::GetTotalLife, 5},
        {"SetLife on a fresh store", 1, "Life", std::nullopt, [] { S::SetLife(4); }, S::GetTotalLife, 4},
        {"AddCoins", 1, "TotalCoins", 100, [] { S::AddCoins(40); }, S::GetTotalCoin, 140},
        {"AddCoins on a fresh store", 1, "TotalCoins", std::nullopt, [] { S::AddCoins(7); }, S::GetTotalCoin,
         7},
        {"RemoveCoins below zero", 1, "TotalCoins", 10, [] { S::RemoveCoins(30); }, S::GetTotalCoin, 0, -20},
        {"AddCoins saturates", 1, "TotalCoins", 5, [] { S::AddCoins(INT_MAX); }, S::GetTotalCoin, INT_MAX},
        {"RemoveCoins from a negative count starts at 0", 1, "TotalCoins", -5,
         [] { S::RemoveCoins(INT_MAX); }, S::GetTotalCoin, 0, -INT_MAX},
        {"AddCoins to a negative count starts at 0", 1, "TotalCoins", -50, [] { S::AddCoins(7); },
         S::GetTotalCoin, 7},
        {"AddDiamonds", 1, "TotalDiamonds", 50, [] { S::AddDiamonds(3); }, S::GetTotalDiamond, 53},
        {"RemoveDiamonds at zero", 1, "TotalDiamonds", 0, [] { S::RemoveDiamonds(5); }, S::GetTotalDiamond, 0,
         -5},
        {"AddTruckKey uses its argument, not TRUCKNO", 3, "TRUCK2KEY", 4, [] { S::AddTruckKey(2); },
         [] { return S::GetTruckKey(2); }, 5},
        {"AddTruckKey to a negative count starts at 0", 1, "TRUCK1KEY", -9, [] { S::AddTruckKey(1); },
         [] { return S::GetTruckKey(1); }, 1},
        {"UpgradeAppValue by TRUCKNO", 2, "Upgrade_T2App3", 1, [] { S::UpgradeAppValue(3); },
         [] { return S::GetUpgradeAppValue(3); }, 2},
        {"UpgradeAppValue stops at the top", 1, "Upgrade_T1App2", 3, [] { S::UpgradeAppValue(2); },
         [] { return S::GetUpgradeAppValue(2); }, 3},
        {"UpgradeAppValue from a level past the top", 1, "Upgrade_T1App2", INT_MAX,
         [] { S::UpgradeAppValue(2); }, [] { return S::GetUpgradeAppValue(2); }, 3},
        {"UpgradeFoodValue from a negative level", 1, "Upgrade_T1Food2", -4, [] { S::UpgradeFoodValue(2); },
         [] { return S::GetUpgradeFoodValue(2); }, 1},
        {"UpgradeFoodValue by TRUCKNO", 2, "Upgrade_T2Food4", std::nullopt, [] { S::UpgradeFoodValue(4); },
         [] { return S::GetUpgradeFoodValue(4); }, 1},
        {"UpgradeFoodValue in the noodle kitchen", 3, "Upgrade_T3Food7", 2, [] { S::UpgradeFoodValue(7); },
         [] { return S::GetUpgradeFoodValue(7); }, 3},
        {"AddTotalAchivement in the first kitchen", 1, "TotalAchivement2", 6,
         [] { S::AddTotalAchivement(2); }, [] { return S::GetTotalAchivement(2); }, 7, std::nullopt, false},
        {"AddTotalAchivement in the noodle kitchen", 3, "T3TotalAchivement2", std::nullopt,
         [] { S::AddTotalAchivement(2); }, [] { return S::GetTotalAchivement(2); }, 1, std::nullopt, false},
        {"AddTotalAchivement in the burger kitchen", 2, "T2TotalAchivement4", 9,
         [] { S::AddTotalAchivement(4); }, [] { return S::GetTotalAchivement(4); }, 10, std::nullopt, false},
    };
    // The lambdas below keep a reference to the booster after the loop has moved on. That holds
    // because b refers to an element of kBoosters, which lives as long as the program; looping
    // over a copy would leave them dangling.
    for (const Booster& b : kBoosters) {
        cases.push_back(
            {std::string("SetBoost") + b.name + " adds", 1, b.key, 2, [&b] { b.add(1); }, b.get, 3});
        cases.push_back({std::string("SetBoost") + b.name + " adds many", 1, b.key, std::nullopt,
                         [&b] { b.add(5); }, b.get, 5});
        // Taking one from 0 stores -1 while the reader still answers 0, so this row has to give
        // the stored value separately.
        cases.push_back(
            {std::string("RemoveBoost") + b.name + " at zero", 1, b.key, 0, b.remove, b.get, 0, -1});
    }
    return cases;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StorageTest : public SavedProgressTest {};

// Every key of `values` is in the key table, with the type it is stored with.
void ExpectListedWithTheirTypes(const engine::SettingsMap& values) {
    for (const auto& [key, value] : values) {
        const SavedKey* entry = FindSavedKey(key);
        // A fatal assertion leaves just this helper, so the keys after the first unlisted one are
        // not looked at, and the null entry is not dereferenced below.
        ASSERT_NE(entry, nullptr) << key << " is not in the key table";
        // A value that is neither int nor bool is taken to be a string.
        const SavedKeyType type = std::holds_alternative<int>(value)    ? SavedKeyType::Int
                                  : std::holds_alternative<bool>(value) ? SavedKeyType::Bool
                                                                        : SavedKeyType::String;
        // Comparing the names makes a failure print readable types. The std::string on one side
        // ensures that text is compared and not two pointers.
        EXPECT_EQ(SavedKeyTypeName(entry->type), std::string(SavedKeyTypeName(type))) << key;
    }
}

// Each writer changes exactly its key, its reader sees the change, and the change is already in the
// save file when the process goes away right after the call, except achievement progress, which
// is in the file once anything books next.
TEST_F(StorageTest, EachAccessorWritesItsKeyAndFlushes) {
    for (const AccessorCase& c : AccessorCases()) {
        SCOPED_TRACE(c.what);
        // Runs again for each row, on top of the call the framework makes, so that no key from the
        // row before is left to upset the count of stored values.
        SetUp();
        // A bystander key: it must survive the write and both restarts, and it makes the expected
        // size of the store two, itself and the key under test.
        Store().setIntegerForKey("Untouched", 77);
        if (c.before) Store().setIntegerForKey(c.key, *c.before);
        // Settles the preparation first, so that any unbooked change seen after the write comes
        // from the write itself.
        Store().flush();
        // Has to follow SetUp, which resets the game state.
        TRUCKNO = c.truckno;

        c.write();
        // Where a row gives no separate stored value, store and reader must agree. For
        // "RemoveCoins below zero" they differ: -20 is stored and 0 is read.
        const int stored = c.stored.value_or(c.after);
        EXPECT_EQ(c.read(), c.after);
        EXPECT_EQ(Store().getIntegerForKey(c.key), stored);
        EXPECT_EQ(Store().values().size(), 2u) << "a writer touched another key";
        EXPECT_EQ(Store().hasUnbookedChanges(), !c.booked);

        if (!c.booked) {
            // A kill now loses the change and nothing else; the next booking writes it.
            const std::string file = SavedFile();
            Restart();
            // The save file still holds the state from before the write. An achievement count of 6
            // raised to 7 is back at 6 here, and an absent key reads 0.
            EXPECT_EQ(Store().getIntegerForKey(c.key), c.before.value_or(0));
            EXPECT_EQ(Store().getIntegerForKey("Untouched"), 77);
            // The restart dropped the first change, so it is made again. The file must stay as it
            // was until Book writes it, after which the shared checks below expect 7 from disk.
            c.write();
            EXPECT_EQ(SavedFile(), file);
            Storage::Book();
        }
        // For booked rows this comes straight after the write with no flush by the test, so the
        // value can survive only if the accessor saved it.
        Restart();
        EXPECT_EQ(Store().getIntegerForKey(c.key), stored) << "not flushed";
        EXPECT_EQ(c.read(), c.after);
        EXPECT_EQ(Store().getIntegerForKey("Untouched"), 77);
    }
}

// Goes through the three truck numbers because the upgrade and achievement readers build their key
// from TRUCKNO. The final check matters as much as the zeros: asking for an absent key must not
// create it.
TEST_F(StorageTest, ReadersGiveZeroOnAFreshStore) {
    for (int truck = 1; truck <= 3; ++truck) {
        TRUCKNO = truck;
        EXPECT_EQ(Storage::GetTotalLife(), 0);
        EXPECT_EQ(Storage::GetTotalCoin(), 0);
        EXPECT_EQ(Storage::GetTotalDiamond(), 0);
        EXPECT_EQ(Storage::GetTruckKey(truck), 0);
        EXPECT_EQ(Storage::GetUpgradeAppValue(1), 0);
        EXPECT_EQ(Storage::GetUpgradeFoodValue(1), 0);
        EXPECT_EQ(Storage::GetUnlockedTruck(), 0);
        EXPECT_EQ(Storage::GetTotalAchivement(1), 0);
        for (const Booster& b : kBoosters) EXPECT_EQ(b.get(), 0) << b.name;
    }
    EXPECT_TRUE(Store().values().empty()) << "a reader wrote";
}

// The same calls with the same argument land in different keys as TRUCKNO changes. Kitchen 1 gets
// one step and kitchen 2 gets two, so a key fixed at an earlier call would show up as wrong
// counts; kitchen 3 was not written and reads 0.
TEST_F(StorageTest, TruckKeysFollowTruckNoAtTheMomentOfTheCall) {
    TRUCKNO = 1;
    Storage::UpgradeFoodValue(1);
    Storage::AddTotalAchivement(1);
    TRUCKNO = 2;
    Storage::UpgradeFoodValue(1);
    Storage::UpgradeFoodValue(1);
    Storage::AddTotalAchivement(1);
    Storage::AddTotalAchivement(1);

    TRUCKNO = 1;
    EXPECT_EQ(Storage::GetUpgradeFoodValue(1), 1);
    EXPECT_EQ(Storage::GetTotalAchivement(1), 1);
    TRUCKNO = 2;
    EXPECT_EQ(Storage::GetUpgradeFoodValue(1), 2);
    EXPECT_EQ(Storage::GetTotalAchivement(1), 2);
    TRUCKNO = 3;
    EXPECT_EQ(Storage::GetUpgradeFoodValue(1), 0);
    EXPECT_EQ(Storage::GetTotalAchivement(1), 0);
}

// A hand-edited save: counts read 0 below 0, levels read within 0..3, and key totals are summed
// wide and saturate instead of wrapping. Nothing read is written back.
TEST_F(StorageTest, DamagedValuesReadWithinTheirRangesAndKeyTotalsNeverWrap) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> saved;
        int all, firstTwo; // GetTruckKeys(1, 3), GetTruckKeys(1, 2)
    };
    // The sums are taken over counts already raised to at least 0. In the third row, 5, INT_MIN
    // and 2 add up as 5 + 0 + 2 = 7, and the first two alone give 5. In the first row, INT_MAX + 1
    // stays at INT_MAX.
    const Case keyCases[] = {
        {"the largest key and one more", {{"TRUCK1KEY", INT_MAX}, {"TRUCK2KEY", 1}}, INT_MAX, INT_MAX},
        {"all three at the largest",
         {{"TRUCK1KEY", INT_MAX}, {"TRUCK2KEY", INT_MAX}, {"TRUCK3KEY", INT_MAX}},
         INT_MAX,
         INT_MAX},
        {"a negative key adds nothing", {{"TRUCK1KEY", 5}, {"TRUCK2KEY", INT_MIN}, {"TRUCK3KEY", 2}}, 7, 5},
        {"plain keys", {{"TRUCK1KEY", 20}, {"TRUCK2KEY", 3}, {"TRUCK3KEY", 1}}, 24, 23},
    };
    for (const Case& c : keyCases) {
        SCOPED_TRACE(c.what);
        // Rows may leave a key out, as the first does with TRUCK3KEY, and it must then be absent
        // and not left over from another row.
        SetUp();
        for (const auto& [key, value] : c.saved) Store().setIntegerForKey(key, value);
        EXPECT_EQ(Storage::GetTruckKeys(1, 3), c.all);
        EXPECT_EQ(Storage::GetTruckKeys(1, 2), c.firstTwo);
    }

    SetUp();
    // Selects the T2 keys for the rest of the test, including the achievement count near the end.
    TRUCKNO = 2;
    const struct {
        int saved, level;
    } levels[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {99, 3}, {INT_MAX, 3}};
    for (const auto& l : levels) {
        Store().setIntegerForKey("Upgrade_T2App1", l.saved);
        Store().setIntegerForKey("Upgrade_T2Food6", l.saved);
        EXPECT_EQ(Storage::GetUpgradeAppValue(1), l.level) << l.saved;
        EXPECT_EQ(Storage::GetUpgradeFoodValue(6), l.level) << l.saved;
        // The reader limits its answer but leaves the save alone: 99 reads as level 3 and is still
        // 99 in the store.
        EXPECT_EQ(Store().getIntegerForKey("Upgrade_T2App1"), l.saved);
    }
    for (const Booster& b : kBoosters) {
        Store().setIntegerForKey(b.key, -3);
        EXPECT_EQ(b.get(), 0) << b.name;
    }
    Store().setIntegerForKey("Life", -1);
    Store().setIntegerForKey("TotalCoins", INT_MIN);
    Store().setIntegerForKey("T2TotalAchivement3", -8);
    EXPECT_EQ(Storage::GetTotalLife(), 0);
    EXPECT_EQ(Storage::GetTotalCoin(), 0);
    EXPECT_EQ(Storage::GetTotalAchivement(3), 0);
    EXPECT_EQ(Store().getIntegerForKey("TotalCoins"), INT_MIN);
}

TEST_F(StorageTest, UnlockedTruckReadsTheStoredCount) {
    Store().setIntegerForKey("UnlockTruck", 2);
    EXPECT_EQ(Storage::GetUnlockedTruck(), 2);
}

// Text under a number's key counts as 0, so adding 5 gives 5, and the write turns the entry into
// an int.
TEST_F(StorageTest, AValueOfTheWrongTypeReadsZeroAndIsReplacedOnWrite) {
    Store().setStringForKey("TotalCoins", "lots");
    EXPECT_EQ(Storage::GetTotalCoin(), 0);
    Storage::AddCoins(5);
    EXPECT_EQ(Storage::GetTotalCoin(), 5);
}

TEST_F(StorageTest, TotalLevelIsTwentyWhateverTheArgument) {
    for (int arg : {INT_MIN, -1, 0, 1, 2, 3, 4, 100, INT_MAX})
        EXPECT_EQ(Storage::GetTotalLevel(arg), 20) << arg;
}

// The %d in a pattern stands for a whole number with an optional minus sign, and the pattern must
// cover the entire key. So TRUCK-1KEY matches, but TRUCK-KEY has no digits, TRUCK2KEYS has a
// letter too many and Upgrade_T2App lacks its last number. More than one digit is fine, as in
// Upgrade_T3Food10.
TEST(SavedKeys, PatternsMatchConcreteKeysOnly) {
    struct Match {
        const char* key;
        const char* pattern; // nullptr: no entry
    };
    const Match cases[] = {
        {"isonce", "isonce"},
        {"TRUCK2KEY", "TRUCK%dKEY"},
        {"TRUCK-1KEY", "TRUCK%dKEY"},
        {"Upgrade_T3Food10", "Upgrade_T%dFood%d"},
        {"TotalAchivement4", "TotalAchivement%d"},
        {"T2TotalAchivement1", "T%dTotalAchivement%d"},
        {"Achivement3", "Achivement%d"},
        {"T3Achivement2", "T%dAchivement%d"},
        {"TRUCKKEY", nullptr},
        {"TRUCK2KEYS", nullptr},
        {"TRUCK-KEY", nullptr},
        {"Upgrade_T2App", nullptr},
        {"TotalCoin", nullptr},
        {"", nullptr},
    };
    for (const Match& m : cases) {
        const SavedKey* entry = FindSavedKey(m.key);
        if (!m.pattern) {
            EXPECT_EQ(entry, nullptr) << m.key;
        } else {
            ASSERT_NE(entry, nullptr) << m.key;
            EXPECT_EQ(entry->pattern, m.pattern) << m.key;
        }
    }

    // Inserting a pattern that is already in the set reports false, so a pattern listed twice
    // fails here.
    std::set<std::string_view> patterns;
    for (const SavedKey& k : SavedKeys()) EXPECT_TRUE(patterns.insert(k.pattern).second) << k.pattern;
}

// Whatever the accessors and the first-run seeding store is listed in the key table with its type.
TEST_F(StorageTest, EverythingStoredIsInTheKeyTable) {
    // Runs on the empty store that SetUp leaves. From here on the writes pile up in one store,
    // since the values do not matter, just which keys exist and with what type.
    SeedFirstRunIfNeeded();
    for (const AccessorCase& c : AccessorCases()) {
        TRUCKNO = c.truckno;
        c.write();
    }
    // The rows above touch some per-kitchen keys for one kitchen only, so this writes each kind
    // for all three.
    for (int truck = 1; truck <= 3; ++truck) {
        TRUCKNO = truck;
        Storage::AddTruckKey(truck);
        Storage::UpgradeAppValue(1);
        Storage::UpgradeFoodValue(1);
        Storage::AddTotalAchivement(1);
    }
    ExpectListedWithTheirTypes(Store().values());
}

// The keys the screens keep (lives clock, daily reward, lucky spin, achievement tiers, hints):
// each writer stores exactly its keys, with the types the key table gives, and books them at once.
TEST_F(StorageTest, TheScreensKeysAreWrittenWithTheirTypesAndBooked) {
    using S = Storage;
    using engine::SettingsMap;
    // Here after is the full content of the store once the write is done, not a selection of keys,
    // because each case starts from an empty store.
    struct Case {
        const char* what;
        int truckno;
        std::function<void()> write;
        SettingsMap after;
        std::function<bool()> readsBack; // the readers answer what was written
    };
    // The cases also pin what a writer leaves out. LifeClock::SetStart stores SaveTime alone, so
    // IsRunning answers false from an absent key, while LifeClock::Stop and SpinCooldown::Clear
    // store explicit zeros instead of removing their keys.
    const Case cases[] = {
        {"LifeClock::Start",
         1,
         [] { S::LifeClock::Start(1000); },
         {{"SaveTime", 1000}, {"isrunning", true}},
         [] { return S::LifeClock::GetStart() == 1000 && S::LifeClock::IsRunning(); }},
        {"LifeClock::SetStart",
         1,
         [] { S::LifeClock::SetStart(70); },
         {{"SaveTime", 70}},
         [] { return S::LifeClock::GetStart() == 70 && !S::LifeClock::IsRunning(); }},
        {"LifeClock::Stop",
         1,
         [] { S::LifeClock::Stop(); },
         {{"SaveTime", 0}, {"isrunning", false}},
         [] { return S::LifeClock::GetStart() == 0 && !S::LifeClock::IsRunning(); }},
        {"DailyClaim::Set",
         1,
         [] { S::DailyClaim::Set(4, "2026-06-01"); },
         {{"ClaimDay", 4}, {"LoginDayTime", std::string("2026-06-01")}},
         [] { return S::DailyClaim::GetDay() == 4 && S::DailyClaim::GetDate() == "2026-06-01"; }},
        {"SpinCooldown::Set",
         1,
         [] { S::SpinCooldown::Set(20260601, 43200); },
         {{"SpinDate", 20260601}, {"SpinTime", 43200}},
         [] { return S::SpinCooldown::GetDate() == 20260601 && S::SpinCooldown::GetTime() == 43200; }},
        {"SpinCooldown::Clear",
         1,
         [] { S::SpinCooldown::Clear(); },
         {{"SpinDate", 0}, {"SpinTime", 0}},
         [] { return S::SpinCooldown::GetDate() == 0 && S::SpinCooldown::GetTime() == 0; }},
        {"AchivementTier::Set, first kitchen",
         1,
         [] { S::AchivementTier::Set(2, 3); },
         {{"Achivement2", 3}},
         [] { return S::AchivementTier::Get(2) == 3; }},
        {"AchivementTier::Set, noodle kitchen",
         3,
         [] { S::AchivementTier::Set(4, 1); },
         {{"T3Achivement4", 1}},
         [] { return S::AchivementTier::Get(4) == 1; }},
        {"PendingDeliveries::Set",
         1,
         [] { S::PendingDeliveries::Set("[]"); },
         {{"PendingDeliveries", std::string("[]")}},
         [] { return S::PendingDeliveries::Get() == "[]"; }},
        {"Hints::SetDone",
         1,
         [] { S::Hints::SetDone(savedkey::kHintShop); },
         {{"HINT_SHOP", true}},
         [] { return S::Hints::IsDone(savedkey::kHintShop) && !S::Hints::IsDone(savedkey::kHintSpin); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TRUCKNO = c.truckno;
        c.write();
        // Comparing whole maps catches a missing key, an extra key and a value of the wrong type
        // in one step, as an int 1 and a bool true are different values.
        EXPECT_EQ(Store().values(), c.after);
        EXPECT_FALSE(Store().hasUnbookedChanges());
        Restart();
        // The same comparison after reading the file again shows that the types survive saving
        // too. The readers below then answer from what was on disk, with TRUCKNO unchanged because
        // Restart touches just the store.
        EXPECT_EQ(Store().values(), c.after) << "not booked";
        EXPECT_TRUE(c.readsBack());
        ExpectListedWithTheirTypes(c.after);
    }
}

} // namespace
