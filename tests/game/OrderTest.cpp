/*
 * Checks how Order turns a truck, a level and a customer's place into dish ids, and a dish id into
 * an icon name. Input and output pass through globals: Read sets TRUCKNO and LEVEL, calls
 * GetOrder, then returns what landed in C_Food_Item as a vector. A fallback still yields a usable
 * dish, so the tests also count "order" entries in the log to tell it from a clean read. They run
 * on the game's own files, on a damaged set and on a file written during the test.
 */
#include "foundation/Order.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/LevelManager.h"
#include "kitchens/KitchenBase.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FileUtils;
using engine::Log;

// Must differ from 0, which cleared entries hold, and from the dish ids expected below, so that an
// entry GetOrder never wrote stands out.
constexpr int kSentinel = 999;

class OrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::resetInstance(); // the game's own data folder
        Log::clear();
        ResetGameState();
    }
    void TearDown() override {
        // Runs even when an ASSERT ends a test early, so a data folder chosen by one test does not
        // reach the next.
        FileUtils::resetInstance();
        ResetGameState();
    }

    // Reads the order with every entry of C_Food_Item holding a sentinel first; checks the count
    // agrees with C_Total_Order, the dishes sit in entries 1..n, the rest up to 4 are cleared and
    // entry 0 is left alone.
    static std::vector<int> Read(int truck, int level, int ordinal) {
        TRUCKNO = truck;
        LEVEL = level;
        for (int& item : C_Food_Item) item = kSentinel;
        // If GetOrder returned without setting the total, 999 would remain here and the comparison
        // with n would fail.
        C_Total_Order = kSentinel;
        const int n = Order::GetOrder(ordinal);
        EXPECT_EQ(n, C_Total_Order);
        EXPECT_EQ(C_Food_Item[0], kSentinel) << "entry 0 is not part of the order";
        std::vector<int> dishes;
        // Checked before the loops, which use n as an index. ASSERT macros need a void function,
        // so the failure is recorded by hand and an empty list returned.
        if (n < 0 || n > 4) {
            ADD_FAILURE() << "count " << n;
            return dishes;
        }
        for (int k = 1; k <= n; ++k) dishes.push_back(C_Food_Item[k]);
        for (int k = n + 1; k <= 4; ++k) EXPECT_EQ(C_Food_Item[k], 0) << "entry " << k;
        return dishes;
    }
};

using Dishes = std::vector<int>;

TEST_F(OrderTest, ReadsTheKitchensOrderFiles) {
    struct Case {
        int truck, level, ordinal;
        Dishes dishes;
    };
    // The sequence of dishes matters, and a dish ordered twice counts twice: {102, 102} means a
    // count of 2 with both entries filled.
    const Case cases[] = {
        {1, 1, 1, {1}},          {1, 1, 2, {9}},          {1, 20, 3, {9, 6}},     {1, 20, 4, {4, 1}},
        {2, 21, 2, {119}},       {2, 60, 1, {114, 113}},  {2, 60, 2, {102, 102}}, {3, 61, 2, {317}},
        {3, 100, 1, {311, 301}}, {3, 100, 3, {314, 313}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kitchen " + std::to_string(c.truck) + " level " + std::to_string(c.level) +
                     " customer " + std::to_string(c.ordinal));
        EXPECT_EQ(Read(c.truck, c.level, c.ordinal), c.dishes);
        // Read puts the sentinels back first, so this result cannot be left over from the first
        // read.
        EXPECT_EQ(Read(c.truck, c.level, c.ordinal), c.dishes) << "a second read differs";
    }
    EXPECT_EQ(Log::count("order"), 0u);
}

// The first and the last customer of every level get one or two dishes of the kitchen from the file
// itself. (Each read parses the whole file, so not every customer is asked here; the files' own
// checks cover the rest.)
TEST_F(OrderTest, EveryLevelOfTheGameHasItsOrdersInItsFile) {
    for (int level = 1; level <= 100; ++level) {
        const int truck = KitchenOfLevel(level);
        TRUCKNO = truck;
        const int count = LevelManager::GetTotalCustomers(level);
        // With a count of 0 the loop below would ask for customer 0, so the test stops here.
        ASSERT_GT(count, 0) << level;
        for (int ordinal : {1, count}) {
            const Dishes dishes = Read(truck, level, ordinal);
            ASSERT_GE(dishes.size(), 1u);
            ASSERT_LE(dishes.size(), 2u);
            for (int id : dishes) EXPECT_NE(FindDish(truck, id), nullptr) << level << "/" << ordinal;
        }
    }
    // The checks in the loop accept a fallback dish too; only the log shows that one was used.
    EXPECT_EQ(Log::count("order"), 0u) << "the game's files needed a fallback";
}

TEST_F(OrderTest, DamagedOrdersStillGiveOneOrTwoDishesOfTheKitchen) {
    FileUtils::getInstance().setDataFolder(std::string(GALLEY_TEST_DATA) + "/orders");
    struct Case {
        const char* what;
        int truck, level, ordinal;
        Dishes dishes;
        bool warns;
    };
    // When no entry is usable the order becomes one dish set by the kitchen: 1, 102 or 301.
    // Customer 3 keeps its valid 105 and still warns. Kitchens 0 and 4 give a count of 0 without a
    // warning, and Read then expects entries 1 to 4 to be 0.
    const Case cases[] = {
        {"a good order", 2, 21, 1, {103, 118}, false},
        {"three dishes are cut to the first two", 2, 21, 2, {102, 104}, true},
        {"six dishes are cut to the first two", 2, 24, 1, {112, 113}, true},
        {"a non-numeric entry is skipped", 2, 21, 3, {105}, true},
        {"only a non-numeric entry", 2, 21, 4, {102}, true},
        {"a dish of another kitchen", 2, 21, 5, {102}, true},
        {"no array", 2, 21, 6, {102}, true},
        {"an empty order", 2, 21, 7, {102}, true},
        {"a dish written as text", 2, 21, 8, {119}, false},
        {"a missing customer", 2, 21, 9, {102}, true},
        {"customer 0", 2, 21, 0, {102}, true},
        {"a negative customer", 2, 21, -3, {102}, true},
        {"a level without customers", 2, 22, 1, {102}, true},
        {"a missing level", 2, 23, 1, {102}, true},
        {"level 0 (none chosen yet)", 2, 0, 1, {102}, true},
        {"a missing file", 1, 1, 1, {1}, true},
        {"a malformed file", 3, 61, 1, {301}, true},
        {"no kitchen 0", 0, 1, 1, {}, false},
        {"no kitchen 4", 4, 1, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a warning from an earlier row would fail later rows that expect none, such
        // as the dish written as text.
        Log::clear();
        EXPECT_EQ(Read(c.truck, c.level, c.ordinal), c.dishes);
        EXPECT_EQ(Log::count("order") > 0, c.warns);
    }
}

// The file is parsed once, but a changed or removed file shows at once.
TEST_F(OrderTest, AChangedOrRemovedFileShowsAtOnce) {
    TempFolder folder;
    FileUtils::getInstance().setDataFolder(folder.str());
    const auto write = [&](const std::string& dishes) {
        writeText(folder.file("Truck1.plist"),
                  "<plist version=\"1.0\"><dict><key>Level5</key><dict><key>Customer</key><dict>"
                  "<key>1</key><array>" +
                      dishes + "</array></dict></dict></dict></plist>");
    };
    write("<integer>3</integer>");
    EXPECT_EQ(Read(1, 5, 1), Dishes({3}));
    write("<integer>4</integer><integer>9</integer>");
    EXPECT_EQ(Read(1, 5, 1), Dishes({4, 9}));
    std::filesystem::remove(folder.file("Truck1.plist"));
    // The fallback dish of kitchen 1, not the {4, 9} parsed a moment ago.
    EXPECT_EQ(Read(1, 5, 1), Dishes({1}));
}

TEST_F(OrderTest, OrderIconsBelongToTheCurrentKitchen) {
    struct Case {
        int truck, dish;
        const char* icon;
    };
    // Icon numbers do not follow from the id: 112 maps to 6 but 119 to 13. The name is empty for
    // another kitchen's dish, and also for 106 and 310, which lie between ids that have icons.
    const Case cases[] = {
        {1, 1, "T1_OP_Bread1.png"},
        {1, 2, "T1_OP_Bread6.png"},
        {1, 9, "T1_OP_Juice.png"},
        {2, 102, "T2_OPFood1.png"},
        {2, 112, "T2_OPFood6.png"},
        {2, 119, "T2_OPFood13.png"},
        {3, 301, "T3_OPFood1.png"},
        {3, 311, "T3_OPFood5.png"},
        {3, 317, "T3_OPFood11.png"},
        {1, 102, ""},
        {2, 1, ""},
        {3, 119, ""},
        {2, 106, ""},
        {3, 310, ""},
        {1, 0, ""},
        {0, 1, ""},
        {4, 301, ""},
    };
    for (const Case& c : cases) {
        // GetOrderImage takes only the dish, so the kitchen has to be set first: 102 has an icon
        // in kitchen 2 and none in kitchen 1.
        TRUCKNO = c.truck;
        EXPECT_EQ(Order::GetOrderImage(c.dish), c.icon) << "dish " << c.dish << " in kitchen " << c.truck;
    }
}

} // namespace
