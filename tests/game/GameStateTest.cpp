/*
 * Checks the table of game globals that GameStateGlobals() lists and FindGameStateGlobal()
 * searches by name. kExpected holds the required name, type and starting value of each entry, and
 * the first test compares the table with it. The others change globals through the entries or
 * directly, then read them back the opposite way, after a reset or after a type conversion. The
 * globals are shared by the whole process, so the fixture resets them after each test.
 */
#include "foundation/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// These flags must stay one byte wide, even where the flag is a wrapper read with load().
static_assert(sizeof(IS_REWARD_COMPLTED) == 1 && sizeof(IS_REWARD_CLOSED) == 1 &&
              sizeof(IS_ITEM_PURCHASED) == 1);
static_assert(sizeof(C_Food_Item) / sizeof(C_Food_Item[0]) == 5, "room for the dishes 1..4");

struct Expected {
    const char* name;
    // Comparing two values compares the alternative first, so the literal must have the right
    // type: 0 in place of 0.0f for DeviceScale would fail.
    GlobalValue initial; // the alternative is the global's type
};

// Every global of the game state with its type and value at process start.
const std::vector<Expected> kExpected = {
    {"MUSIC", 1},
    {"SOUND", 1},
    {"CSCENENO", 1},
    {"PSCENENO", 1},
    {"TRUCKNO", 1},
    {"PURCHASE_TYPE", 1},
    {"MULTIPLAYER_NO", 1},
    {"MULT_RANDOMC_NO", 1},
    {"LEVEL", 0},
    {"iPhone5", false},
    {"DeviceScale", 0.0f},
    {"SCALE_TYPE", 0},
    {"ChangeX", 0},
    {"ChangeY", 0},
    {"IS_PAUSE", false},
    {"IS_HINT", false},
    {"IS_DoubleCoin", false},
    {"IS_InstantCooking", false},
    {"IS_NoBurn", false},
    {"IS_REWARD_COMPLTED", false},
    {"IS_REWARD_CLOSED", false},
    {"IS_ITEM_PURCHASED", false},
    {"HINT_UPGRADE", 0},
    {"HINT_UPGRADE_SHOW", false},
    {"HINT_SHOP_SHOW", false},
    {"HINT_BOOSTER_SHOW", false},
    {"HINT_DAILY_SHOW", false},
    {"HINT_SPIN_SHOW", false},
    {"HINT_ACHIVE_SHOW", false},
    {"HINT_BOOSTERFOOD_SHOW", false},
    {"MULT_CUSTOMER_NO", 0},
    {"MULT_DISH_NO", 0},
    {"C_Total_Order", 0},
    {"C_Food_Item[0]", 0},
    {"C_Food_Item[1]", 0},
    {"C_Food_Item[2]", 0},
    {"C_Food_Item[3]", 0},
    {"C_Food_Item[4]", 0},
};

// A value of the same type as v that differs from it.
GlobalValue Other(const GlobalValue& v) {
    // An int 1 becomes 8, a false becomes true and 0.0f becomes 0.5f. A further alternative in
    // GlobalValue needs its own line here, as std::get<float> throws on it.
    if (const int* i = std::get_if<int>(&v)) return *i + 7;
    if (const bool* b = std::get_if<bool>(&v)) return !*b;
    return std::get<float>(v) + 0.5f;
}

class GameState : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

TEST_F(GameState, TableListsEveryGlobalOnceWithItsTypeAndInitialValue) {
    ResetGameState();
    std::vector<std::string> names;
    for (const GlobalEntry& entry : GameStateGlobals()) names.emplace_back(entry.name);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";

    // With unique names and equal counts, finding each expected name below also proves that the
    // table has no extra entry.
    ASSERT_EQ(names.size(), kExpected.size());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const GlobalEntry* entry = FindGameStateGlobal(e.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->initial, e.initial);
        EXPECT_EQ(entry->Get(), e.initial);
    }
    EXPECT_EQ(FindGameStateGlobal("COINS"), nullptr);
    EXPECT_EQ(FindGameStateGlobal(""), nullptr);
}

TEST_F(GameState, ResetRestoresEveryGlobalAfterAllWereChanged) {
    for (const GlobalEntry& entry : GameStateGlobals()) entry.Set(Other(entry.initial));
    // Without this check a Set that did nothing would let the test pass, since the globals would
    // still hold their initial values after the reset.
    for (const GlobalEntry& entry : GameStateGlobals()) {
        EXPECT_NE(entry.Get(), entry.initial) << entry.name << " did not take the new value";
    }
    ResetGameState();
    for (const GlobalEntry& entry : GameStateGlobals()) EXPECT_EQ(entry.Get(), entry.initial) << entry.name;
}

TEST_F(GameState, EntriesReadAndWriteTheGlobalsThemselves) {
    TRUCKNO = 3;
    LEVEL = 42;
    DeviceScale = 0.7f;
    IS_REWARD_COMPLTED = true;
    C_Food_Item[2] = 118;
    EXPECT_EQ(FindGameStateGlobal("TRUCKNO")->Get(), GlobalValue{3});
    EXPECT_EQ(FindGameStateGlobal("LEVEL")->Get(), GlobalValue{42});
    EXPECT_EQ(FindGameStateGlobal("DeviceScale")->Get(), GlobalValue{0.7f});
    EXPECT_EQ(FindGameStateGlobal("IS_REWARD_COMPLTED")->Get(), GlobalValue{true});
    EXPECT_EQ(FindGameStateGlobal("C_Food_Item[2]")->Get(), GlobalValue{118});

    FindGameStateGlobal("SCALE_TYPE")->Set(2);
    FindGameStateGlobal("IS_ITEM_PURCHASED")->Set(true);
    FindGameStateGlobal("C_Food_Item[4]")->Set(317);
    EXPECT_EQ(SCALE_TYPE, 2);
    EXPECT_TRUE(IS_ITEM_PURCHASED.load());
    EXPECT_EQ(C_Food_Item[4], 317);
}

// Conversion to int cuts toward zero, so 16.9 gives 16 and -3.5 gives -3. Too large a float gives
// 2147483520, the largest float below 2^31, because the int maximum itself has no exact float. NaN
// gives 0 or false, although a plain C++ conversion of NaN to bool gives true.
TEST_F(GameState, SetConvertsToTheGlobalsTypeAndNeverMisbehavesOnOddNumbers) {
    struct Case {
        const char* name;
        GlobalValue in;
        GlobalValue out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"IS_PAUSE", 5, true},
        {"IS_PAUSE", 0, false},
        {"IS_REWARD_CLOSED", -1, true},
        {"IS_HINT", 0.25f, true},
        {"IS_HINT", nan, false},
        {"LEVEL", true, 1},
        {"LEVEL", 16.9f, 16},
        {"LEVEL", -3.5f, -3},
        {"LEVEL", nan, 0},
        {"LEVEL", inf, 2147483520},
        {"LEVEL", -inf, std::numeric_limits<int>::min()},
        {"LEVEL", 1e30f, 2147483520},
        {"DeviceScale", 1, 1.0f},
        {"DeviceScale", true, 1.0f},
    };
    // Cases for one global run in sequence, each starting from the value the last one left:
    // IS_PAUSE is true when the 0 arrives, so false proves a real write.
    for (const Case& c : cases) {
        const GlobalEntry* entry = FindGameStateGlobal(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        entry->Set(c.in);
        EXPECT_EQ(entry->Get(), c.out) << c.name;
    }
}

} // namespace
