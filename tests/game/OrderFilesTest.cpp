// Checks the kitchens' order files data/Truck1..3.plist against the level table: every customer a
// level calls has an order of one or two dishes the kitchen serves at that level, the tutorials'
// customers ask for the dish their script teaches, and the targets can be reached.

#include "foundation/GameState.h"
#include "foundation/LevelManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Orders = std::map<int, std::vector<int>>; // customer ordinal -> DishIds
using OrderFile = std::map<int, Orders>;        // global level -> its orders

// Parsing goes on after a problem, so levels holds whatever could be read even when problems is
// not empty. Callers look at problems first and then judge the levels.
struct Parsed {
    OrderFile levels;
    std::vector<std::string> problems;
};

// A plain decimal number without sign or leading zeros, as the reader formats its keys.
std::optional<int> Decimal(std::string_view s) {
    // The empty string and "01" are refused here, while "0" passes. Without the leading zero rule
    // "01" and "1" would land on the same map key.
    if (s.empty() || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "5x" is caught by end falling
    // short of the string, and a number too large for int by ec. It does accept a minus sign,
    // which is why "-1" gets as far as the value < 0 test.
    if (ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

// Looser than Decimal, because it reads dish ids and not keys: "007" and "-4" are integers here,
// and CheckOrders decides whether the kitchen knows the dish. Blanks around the number are still
// refused.
std::optional<int> Integer(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Calls fn(key, value) for each entry of a plist dict; reports keys without a value, values
// without a key and repeated keys.
void ForEachEntry(pugi::xml_node dict, const std::string& where, std::vector<std::string>& problems,
                  const std::function<void(std::string_view, pugi::xml_node)>& fn) {
    // The set of seen keys lasts for one call, that is for one dict, so customer "1" may occur in
    // every level but not twice in the same one.
    std::map<std::string, int> seen;
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::string_view(node.name()) != "key") {
            problems.push_back(where + ": a <" + node.name() + "> without a key");
            continue;
        }
        // A plist dict is a flat run of key, value, key, value. The value is the next element
        // sibling, with text or other nodes in between passed over.
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        const std::string key = node.child_value();
        // When a second key follows directly, the first one has no value. The loop goes on without
        // moving node, so the second key is still handled as an entry of its own.
        if (!value || std::string_view(value.name()) == "key") {
            problems.push_back(where + ": key \"" + key + "\" without a value");
            continue;
        }
        // The first value of a repeated key wins: fn is not called for later ones, so they cannot
        // add dishes to an order that is already read.
        if (seen[key]++ > 0)
            problems.push_back(where + ": key \"" + key + "\" twice");
        else
            fn(key, value);
        // Steps onto the value so that the loop's next_sibling moves past it. Without this the
        // value would be visited next and reported as an element without a key.
        node = value;
    }
}

// Walks three nested dicts with ForEachEntry: level keys, then the level's "Customer" entry, then
// the ordinals with their arrays. The lambdas write into the same Parsed, so problems from all
// depths end up in one list in document order.
Parsed ParseOrders(const pugi::xml_document& doc) {
    Parsed out;
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) {
        out.problems.push_back("no <plist><dict> root");
        return out;
    }
    ForEachEntry(root, "root", out.problems, [&](std::string_view key, pugi::xml_node level) {
        // "Level12" gives 12, while "Lvl1" fails on the prefix and "Level-1" in Decimal. The
        // prefix is tested first because substr(5) throws on a key shorter than five characters.
        const std::optional<int> number = key.starts_with("Level") ? Decimal(key.substr(5)) : std::nullopt;
        if (!number || std::string_view(level.name()) != "dict") {
            out.problems.push_back("root: \"" + std::string(key) + "\" is not a level entry");
            return;
        }
        const std::string where = "Level" + std::to_string(*number);
        // The level is entered before its contents are read. A level with broken customers
        // therefore counts as present, and CheckOrders names the customers without an order
        // instead of calling the level missing.
        Orders& orders = out.levels[*number];
        bool hasCustomer = false;
        ForEachEntry(level, where, out.problems, [&](std::string_view name, pugi::xml_node customers) {
            if (name != "Customer") return;
            // Set before the type is checked, so a Customer that is not a dict gives one problem
            // and not a second one about a missing entry.
            hasCustomer = true;
            if (std::string_view(customers.name()) != "dict") {
                out.problems.push_back(where + ": Customer is not a dict");
                return;
            }
            ForEachEntry(customers, where, out.problems, [&](std::string_view ordinal, pugi::xml_node array) {
                const std::optional<int> k = Decimal(ordinal);
                if (!k || std::string_view(array.name()) != "array") {
                    out.problems.push_back(where + ": customer \"" + std::string(ordinal) +
                                           "\" is not an ordinal with an array");
                    return;
                }
                // Creates the order even if the array has no items. An empty array thus reaches
                // CheckOrders as an order of 0 dishes and not as a customer without an order.
                std::vector<int>& dishes = orders[*k];
                for (pugi::xml_node item : array.children()) {
                    if (item.type() != pugi::node_element) continue;
                    // The element must be an <integer>; a <string> holding a number is refused
                    // too. Bad items are left out, and the good ones after them keep their order.
                    const std::optional<int> dish = std::string_view(item.name()) == "integer"
                                                        ? Integer(item.child_value())
                                                        : std::nullopt;
                    if (!dish) {
                        out.problems.push_back(where + ": customer " + std::to_string(*k) + " has <" +
                                               item.name() + ">" + item.child_value() + ", not an integer");
                        continue;
                    }
                    dishes.push_back(*dish);
                }
            });
        });
        if (!hasCustomer) out.problems.push_back(where + ": no Customer entry");
    });
    return out;
}

Parsed ParseOrders(std::string_view xml) {
    pugi::xml_document doc;
    // The file never gets as far as the plist walk if the XML does not parse, for example when
    // "<plist><dict>" is left unclosed. The result then has no levels and this single problem.
    if (!doc.load_buffer(xml.data(), xml.size())) return {{}, {"not XML"}};
    return ParseOrders(doc);
}

// The path is built from the source folder set at compile time, so the checks do not depend on the
// working directory or on the game's data folder setting.
std::string ReadPath(int truck) {
    return std::string(GALLEY_SOURCE_DIR) + "/data/Truck" + std::to_string(truck) + ".plist";
}

Parsed LoadOrders(int truck) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(ReadPath(truck).c_str());
    // A file that cannot be opened and one that is not well formed both come back as a problem
    // with the path and the parser's reason, not as an exception.
    if (!result) return {{}, {ReadPath(truck) + ": " + result.description()}};
    return ParseOrders(doc);
}

struct Dish {
    int id;
    int firstLevel; // the level from which the kitchen can make it
    bool quick;     // at most one topping, or a drink
};

// Keyed by kitchen. The levels are numbered through the whole game, so kitchen 2 starts at 21 and
// kitchen 3 at 61. The quick flags feed the two-thirds rule for likes levels in CheckOrders.
const std::map<int, std::vector<Dish>> kDishes = {
    {1,
     {{1, 1, true},
      {9, 1, true},
      {3, 4, true},
      {4, 7, true},
      {2, 10, true},
      {5, 12, true},
      {6, 12, false},
      {7, 15, false},
      {8, 15, false}}},
    {2,
     {{102, 21, true},
      {119, 21, true},
      {112, 24, true},
      {103, 28, false},
      {113, 32, false},
      {118, 38, true},
      {104, 42, false},
      {105, 42, false},
      {114, 48, false},
      {116, 48, false},
      {115, 51, false},
      {117, 51, false}}},
    {3,
     {{301, 61, true},
      {317, 61, true},
      {311, 64, true},
      {302, 68, true},
      {312, 72, true},
      {303, 75, true},
      {304, 75, false},
      {316, 78, true},
      {313, 83, true},
      {314, 88, false},
      {315, 88, false}}},
};

// What the tutorial scripts need their first customers (and on 1, 21, 61 the second) to order.
const std::map<int, std::vector<std::vector<int>>> kTutorialOrders = {
    {1, {{1}, {9}}},      {4, {{3}}},           {7, {{4}}},    {10, {{2}}},   {12, {{6}}},   {15, {{7}}},
    {21, {{102}, {119}}}, {24, {{112}}},        {28, {{103}}}, {32, {{113}}}, {38, {{118}}}, {42, {{104}}},
    {48, {{114}}},        {61, {{301}, {317}}}, {64, {{311}}}, {68, {{302}}}, {72, {{312}}}, {75, {{303}}},
    {78, {{316}}},        {83, {{313}}},        {88, {{314}}},
};

// Returns null for a dish the kitchen does not have. The truck must be a key of kDishes, as at()
// throws for others. The pointer refers to the constant table and stays valid.
const Dish* FindDish(int truck, int id) {
    for (const Dish& d : kDishes.at(truck))
        if (d.id == id) return &d;
    return nullptr;
}

// Compares one kitchen's orders with the level table and returns every deviation it finds, one
// line each, without stopping at the first. It sets the global TRUCKNO and leaves it set, so the
// tests that call it end with ResetGameState.
std::vector<std::string> CheckOrders(int truck, const OrderFile& file) {
    std::vector<std::string> problems;
    auto problem = [&](int level, const std::string& what) {
        problems.push_back("Level" + std::to_string(level) + ": " + what);
    };
    TRUCKNO = truck;
    int first = 1;
    // The kitchens' levels follow one another, so the first level is 1 plus the counts of the
    // kitchens before. With 20 and 40 levels in kitchens 1 and 2, kitchen 3 starts at 61, and with
    // 40 of its own it ends at 100.
    for (int t = 1; t < truck; ++t) first += LevelManager::GetTotalKeyTruck(t);
    const int last = first + LevelManager::GetTotalKeyTruck(truck) - 1;

    // Levels outside the range are named here and not looked at again, since the main loop goes by
    // the expected numbers and not by the file's entries.
    for (const auto& [level, orders] : file) {
        if (level < first || level > last) problem(level, "does not belong to this kitchen");
    }
    for (int level = first; level <= last; ++level) {
        const auto it = file.find(level);
        if (it == file.end()) {
            problem(level, "missing");
            continue;
        }
        const Orders& orders = it->second;
        const int customers = LevelManager::GetTotalCustomers(level);
        const int target = LevelManager::GetLevelTarget(level);
        // Looks for gaps from the table's side. The reverse, an ordinal the level does not call,
        // is found below while walking the file's orders.
        for (int k = 1; k <= customers; ++k) {
            if (!orders.contains(k)) problem(level, "customer " + std::to_string(k) + " has no order");
        }
        int pairs = 0, dishes = 0, quick = 0;
        for (const auto& [k, order] : orders) {
            const std::string who = "customer " + std::to_string(k);
            if (k < 1 || k > customers)
                problem(level, who + " is beyond the level's " + std::to_string(customers));
            if (order.empty() || order.size() > 2)
                problem(level, who + " orders " + std::to_string(order.size()) + " dishes");
            // Adds 1 for an order of exactly two dishes. An order of three is reported above but
            // does not count as a pair.
            pairs += order.size() == 2;
            for (int id : order) {
                const Dish* dish = FindDish(truck, id);
                if (!dish || dish->firstLevel > level) {
                    problem(level, who + " orders dish " + std::to_string(id) + ", not served here yet");
                    // A dish not served yet is left out of both counts, so it does not shift the
                    // share of quick dishes.
                    continue;
                }
                ++dishes;
                quick += dish->quick;
            }
        }
        if (const auto tutorial = kTutorialOrders.find(level); tutorial != kTutorialOrders.end()) {
            for (std::size_t i = 0; i < tutorial->second.size(); ++i) {
                const int k = static_cast<int>(i) + 1;
                const auto order = orders.find(k);
                // The whole order must match, not just contain the dish: on level 24 {112, 112} is
                // a problem because the script expects {112}.
                if (order == orders.end() || order->second != tutorial->second[i]) {
                    problem(level, "tutorial customer " + std::to_string(k) + " must order dish " +
                                       std::to_string(tutorial->second[i][0]) + " alone");
                }
            }
        }
        switch (LevelManager::GetLevelType(level)) {
        case LevelType::DishesServed:
            // With one or two dishes per customer, the level offers customers + pairs dishes. The
            // target is in reach when pairs is at least target - customers, which is 12 on level
            // 91. A target no larger than the number of customers needs no pairs.
            if (pairs < target - customers) {
                problem(level, std::to_string(pairs) + " two-dish orders, the target needs at least " +
                                   std::to_string(target - customers));
            }
            break;
        case LevelType::Likes:
            // Here pairs are limited instead of required: there may be as many as there are
            // customers beyond the target. When the two numbers are equal, a single pair is
            // already too many.
            if (pairs > customers - target) {
                problem(level, std::to_string(pairs) + " two-dish orders on a likes level with room for " +
                                   std::to_string(customers - target));
            }
            // Asks for at least two thirds quick dishes, in integers to avoid rounding. Of 17
            // dishes 12 are enough, as 36 >= 34, but 11 are not, as 33 < 34. A level without
            // counted dishes passes.
            if (3 * quick < 2 * dishes) {
                problem(level, "only " + std::to_string(quick) + " of " + std::to_string(dishes) +
                                   " dishes are quick");
            }
            break;
        default:
            break;
        }
    }
    return problems;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Searches for a part of a line, so a case can give just the telling words and is not disturbed by
// further problems caused by the same damage.
bool Mentions(const std::vector<std::string>& problems, std::string_view text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// The parameter is the kitchen's number, 1 to 3.
class OrderFiles : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { ResetGameState(); }
};

TEST_P(OrderFiles, HoldAnOrderForEveryCustomerOfEveryLevel) {
    const int truck = GetParam();
    const Parsed parsed = LoadOrders(truck);
    // EXPECT and not ASSERT, so that the orders that were read are still checked and one run shows
    // the problems of both steps.
    EXPECT_TRUE(parsed.problems.empty()) << Join(parsed.problems);
    const std::vector<std::string> problems = CheckOrders(truck, parsed.levels);
    EXPECT_TRUE(problems.empty()) << Join(problems);
    EXPECT_EQ(parsed.levels.size(), static_cast<std::size_t>(LevelManager::GetTotalKeyTruck(truck)));
}

INSTANTIATE_TEST_SUITE_P(Kitchens, OrderFiles, ::testing::Values(1, 2, 3));

// The checks above must fail on the faults that would hang a tutorial or break a level.
TEST(OrderFileCheck, ReportsBrokenLevels) {
    // Each case changes one thing in a freshly loaded order file and names a part of the message
    // it must cause.
    struct Case {
        const char* what;
        int truck;
        std::function<void(OrderFile&)> damage;
        const char* expected;
    };
    // The numbers lean on the shipped files and the level table: customer 9 is the last of level
    // 5, and level 58 has 17 customers. If either changes, these cases must change too.
    const Case cases[] = {
        {"last customer missing", 1, [](OrderFile& f) { f[5].erase(9); }, "Level5: customer 9 has no order"},
        {"extra customer", 2, [](OrderFile& f) { f[21][7] = {102}; }, "Level21: customer 7 is beyond"},
        {"level missing", 3, [](OrderFile& f) { f.erase(100); }, "Level100: missing"},
        {"other kitchen's level", 1, [](OrderFile& f) { f[21] = f[20]; }, "Level21: does not belong"},
        {"three dishes", 2,
         [](OrderFile& f) {
             // Both dishes are served from level 21 on, so on level 30 just the length of the
             // order is wrong.
             f[30][3] = {102, 102, 119};
         },
         "customer 3 orders 3 dishes"},
        {"empty order", 3, [](OrderFile& f) { f[70][2].clear(); }, "customer 2 orders 0 dishes"},
        {"dish before its level", 1, [](OrderFile& f) { f[14][3] = {7}; },
         "orders dish 7, not served here yet"},
        {"other kitchen's dish", 1, [](OrderFile& f) { f[20][1] = {102}; }, "orders dish 102"},
        {"not a dish", 2, [](OrderFile& f) { f[60][1] = {106}; }, "orders dish 106"},
        {"tutorial first order", 3, [](OrderFile& f) { f[88][1] = {312}; }, "Level88: tutorial customer 1"},
        {"tutorial pair", 2,
         [](OrderFile& f) {
             f[24][1] = {112, 112};
         },
         "Level24: tutorial customer 1"},
        {"second tutorial customer", 1, [](OrderFile& f) { f[1][2] = {1}; }, "Level1: tutorial customer 2"},
        {"too few pairs", 3,
         [](OrderFile& f) {
             // Keeps each customer's first dish, so every order stays valid by itself and only the
             // sum falls short of the target.
             for (auto& [k, o] : f[91]) o.resize(1);
         },
         "Level91: 0 two-dish orders, the target needs at least 12"},
        {"slow likes level", 2,
         [](OrderFile& f) {
             // Dish 117 is served from level 51 and is not quick. One per customer gives no pairs,
             // which leaves the quick share as the rule that is broken.
             for (auto& [k, o] : f[58]) o = {117};
         },
         "Level58: only 0 of 17 dishes are quick"},
        {"pairs on a full likes level", 2,
         [](OrderFile& f) {
             // Dish 119 is quick and long since served on level 45, so the pair itself is what
             // breaks the rule.
             f[45][13] = {119, 119};
         },
         "Level45: 1 two-dish orders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed parsed = LoadOrders(c.truck);
        // The damage is meant for a file that parses without problems; otherwise the message found
        // could stem from the file and not from the case.
        ASSERT_TRUE(parsed.problems.empty());
        c.damage(parsed.levels);
        const std::vector<std::string> problems = CheckOrders(c.truck, parsed.levels);
        EXPECT_TRUE(Mentions(problems, c.expected)) << Join(problems);
    }
    ResetGameState();
}

// Covers the parser alone with XML held in strings. CheckOrders is not called, so no game state
// has to be reset.
TEST(OrderFileCheck, ReportsMalformedPropertyLists) {
    // Wraps the customers' entries in a complete Level1, so a case spells out just the part that
    // is malformed.
    const auto level = [](const std::string& customers) {
        return "<plist><dict><key>Level1</key><dict><key>Customer</key><dict>" + customers +
               "</dict></dict></dict></plist>";
    };
    struct Case {
        std::string xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<plist><dict>", "not XML"},
        {"<dict></dict>", "no <plist><dict> root"},
        {level("<key>1</key><array><string>1</string></array>"), "has <string>1, not an integer"},
        {level("<key>1</key><array><integer>1x</integer></array>"), "not an integer"},
        {level("<key>1</key><array><integer>1</integer></array><key>1</key><array/>"), "key \"1\" twice"},
        {level("<key>1</key>"), "key \"1\" without a value"},
        {level("<key>01</key><array/>"), "customer \"01\" is not an ordinal"},
        {level("<key>1</key><integer>1</integer>"), "customer \"1\" is not an ordinal with an array"},
        {level("<array/>"), "without a key"},
        {"<plist><dict><key>Level1</key><dict/></dict></plist>", "Level1: no Customer entry"},
        {"<plist><dict><key>Level1</key><dict><key>Customer</key><array/></dict></dict></plist>",
         "Customer is not a dict"},
        {"<plist><dict><key>Lvl1</key><dict/></dict></plist>", "\"Lvl1\" is not a level entry"},
        {"<plist><dict><key>Level-1</key><dict/></dict></plist>", "\"Level-1\" is not a level entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const Parsed parsed = ParseOrders(c.xml);
        EXPECT_TRUE(Mentions(parsed.problems, c.expected)) << Join(parsed.problems);
    }

    // The counterpart to the cases above: a well-formed level must give no problems, and its
    // dishes must keep the order of the file.
    const Parsed good =
        ParseOrders(level("<key>1</key><array><integer>1</integer><integer>9</integer></array>"));
    EXPECT_TRUE(good.problems.empty()) << Join(good.problems);
    EXPECT_EQ(good.levels.at(1).at(1), (std::vector<int>{1, 9}));
}

} // namespace
