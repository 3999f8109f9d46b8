#include "engine/services/RandomGenerator.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using engine::RandomGenerator;

namespace {

class RandomGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { RandomGenerator::resetInstance(); }
    void TearDown() override { RandomGenerator::resetInstance(); }
    RandomGenerator& rng() { return RandomGenerator::getInstance(); }
};

// Reference values from an independent Mersenne Twister with the same range mapping; they pin the
// results to the seed whatever standard library the build uses.
TEST_F(RandomGeneratorTest, SeededDrawsAreTheSameOnEveryStandardLibrary) {
    EXPECT_EQ(rng().nextRaw(), 3499211612u);

    rng().seed(42);
    std::vector<int> dice;
    for (int i = 0; i < 12; ++i) dice.push_back(rng().randomInt(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{1, 6, 5, 5, 1, 6, 5, 3, 5, 6, 5, 5}));

    std::vector<int> wide; // a span above 2^31 exercises the rejection of the top block
    for (int i = 0; i < 4; ++i) wide.push_back(rng().randomInt(-1000000000, 2000000000));
    EXPECT_EQ(wide, (std::vector<int>{-750532790, 972458954, 433267572, 1581769315}));

    EXPECT_DOUBLE_EQ(rng().randomReal(0.0, 1.0), 0.14286681792194078);
    EXPECT_DOUBLE_EQ(rng().randomReal(0.0, 1.0), 0.6508884729488529);
    EXPECT_DOUBLE_EQ(rng().randomReal(0.0, 1.0), 0.056411579027100256);
    EXPECT_DOUBLE_EQ(rng().randomReal(2.5, 4.0), 3.582998158400237);
}

TEST_F(RandomGeneratorTest, RangesAreClosedForIntegersAndHalfOpenForReals) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rng().randomInt(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        seen.insert(v);
        double r = rng().randomReal(0.5, 1.5);
        ASSERT_GE(r, 0.5);
        ASSERT_LT(r, 1.5);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));

    EXPECT_EQ(rng().randomInt(7, 7), 7);
    int swapped = rng().randomInt(10, 8);
    EXPECT_TRUE(swapped >= 8 && swapped <= 10);
    int full = rng().randomInt(INT_MIN, INT_MAX); // the whole 32-bit span
    (void)full;
    EXPECT_EQ(rng().randomReal(2.0, 2.0), 2.0);
    // The open end is never returned, even where rounding would reach it.
    double next = std::nextafter(1.0, 2.0);
    for (int i = 0; i < 200; ++i) ASSERT_LT(rng().randomReal(1.0, next), next);
}

TEST_F(RandomGeneratorTest, ScriptedValuesComeFirstForTheirRangeOnly) {
    // A twin generator draws only the unscripted range: scripted draws must not consume raw values.
    RandomGenerator::resetInstance();
    std::vector<int> plain;
    for (int i = 0; i < 5; ++i) plain.push_back(rng().randomInt(0, 100));

    RandomGenerator::resetInstance();
    rng().scriptInt(1, 4, {3, 1, 4});
    std::vector<int> scripted, others;
    scripted.push_back(rng().randomInt(1, 4));
    others.push_back(rng().randomInt(0, 100));
    scripted.push_back(rng().randomInt(1, 4));
    others.push_back(rng().randomInt(0, 100));
    scripted.push_back(rng().randomInt(4, 1)); // the same range, written backwards
    for (int i = 0; i < 3; ++i) others.push_back(rng().randomInt(0, 100));

    EXPECT_EQ(scripted, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(others, plain);
    EXPECT_EQ(rng().scriptedIntsLeft(1, 4), 0u);
    int after = rng().randomInt(1, 4);
    EXPECT_TRUE(after >= 1 && after <= 4) << "normal draws once the script is used up";
}

TEST_F(RandomGeneratorTest, ScriptsClampStrayValuesAndCanBeCleared) {
    engine::Log::clear();
    rng().scriptInt(1, 3, {0, 9});
    EXPECT_EQ(engine::Log::count("random"), 2u);
    EXPECT_EQ(rng().randomInt(1, 3), 1);
    EXPECT_EQ(rng().randomInt(1, 3), 3);

    rng().scriptReal(0.0, 2.0, {1.25, 5.0});
    EXPECT_EQ(rng().scriptedRealsLeft(0.0, 2.0), 2u);
    EXPECT_EQ(rng().randomReal(0.0, 2.0), 1.25);
    EXPECT_LT(rng().randomReal(0.0, 2.0), 2.0);

    rng().scriptInt(1, 3, {2, 2});
    rng().clearScripts();
    EXPECT_EQ(rng().scriptedIntsLeft(1, 3), 0u);
}

} // namespace
