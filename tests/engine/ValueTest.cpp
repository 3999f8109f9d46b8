/*
 * Pins down how a Value converts between kinds, prints itself, is looked into, and is copied,
 * moved and compared. Reads never fail: a value that cannot be converted gives zero, false or
 * empty text, and a missing entry gives a null that can itself be read. The tests are independent
 * and share no state.
 */
#include "engine/services/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

TEST(Value, NumbersReadFromEveryKind) {
    // Reals are cut toward zero and clamped to the range of int, so -2.9 gives -2 and 1e20 gives
    // INT_MAX. Text counts only if all of it is a number, apart from surrounding white space:
    // "12abc" gives 0, and so does "1e999", which is too large for a double. "true" is true as a
    // bool yet 0 as a number.
    const struct {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {Value(5), 5, 5.0, true},
        {Value(0), 0, 0.0, false},
        {Value(2.9), 2, 2.9, true},
        {Value(-2.9), -2, -2.9, true},
        {Value(1e20), INT_MAX, 1e20, true},
        {Value(-1e20), INT_MIN, -1e20, true},
        {Value("42"), 42, 42.0, true},
        {Value(" -7\n"), -7, -7.0, true},
        {Value("+5"), 5, 5.0, true},
        {Value("3.5"), 3, 3.5, true},
        {Value("1e3"), 1000, 1000.0, true},
        {Value("0"), 0, 0.0, false},
        {Value("true"), 0, 0.0, true},
        {Value("abc"), 0, 0.0, false},
        {Value("12abc"), 0, 0.0, false},
        {Value("+-5"), 0, 0.0, false},
        {Value("1e999"), 0, 0.0, false},
        {Value(""), 0, 0.0, false},
        {Value(true), 1, 1.0, true},
        {Value(false), 0, 0.0, false},
        {Value(), 0, 0.0, false},
        {Value(ValueVector{Value(1)}), 0, 0.0, false},
        {Value(ValueMap{{"a", Value(1)}}), 0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
    // NaN stands outside the table because it equals nothing, itself included, so the asDouble
    // check would fail.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_FALSE(Value(std::nan("")).asBool());
}

TEST(Value, TextOfEveryKind) {
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(-3).asString(), "-3");
    EXPECT_EQ(Value(1099511627776LL).asString(), "1099511627776");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value(ValueMap{}).asString(), "");
    EXPECT_EQ(Value(std::size_t{3}).asInt(), 3);
    // Too large for a signed 64-bit integer, the value is clamped instead of wrapping to -1.
    EXPECT_EQ(Value(UINT64_MAX).asInt64(), INT64_MAX);
}

TEST(Value, MissingEntriesReadAsNullAllTheWayDown) {
    Value v(ValueMap{{"list", Value(ValueVector{Value(7), Value("x")})}, {"n", Value(3)}});
    EXPECT_EQ(v["list"][0].asInt(), 7);
    EXPECT_TRUE(v["list"][2].isNull());
    // Each lookup on a null gives another null, so a chain needs no checks between steps.
    EXPECT_TRUE(v["nope"]["deeper"][4].isNull());
    EXPECT_EQ(v["nope"]["deeper"][4].asInt(), 0);
    EXPECT_TRUE(v["n"]["key"].isNull()) << "a key into a number";
    EXPECT_TRUE(v["n"][0].isNull()) << "an index into a number";
    EXPECT_TRUE(v[0].isNull()) << "an index into a map";
    EXPECT_TRUE(v["list"].asMap().empty());
    EXPECT_TRUE(v.asArray().empty());
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(Value(5).size(), 0u);
}

TEST(Value, CopiesAreDeepAndMovesLeaveNull) {
    Value original(ValueMap{{"a", Value(ValueVector{Value(1)})}});
    Value copy = original;
    EXPECT_EQ(copy, original);
    // With shared storage, this assignment would show through in original.
    copy = Value(ValueMap{{"a", Value(ValueVector{Value(2)})}});
    EXPECT_EQ(original["a"][0].asInt(), 1);
    EXPECT_FALSE(copy == original);

    Value moved = std::move(original);
    EXPECT_EQ(moved["a"][0].asInt(), 1);
    EXPECT_TRUE(original.isNull()); // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_FALSE(Value(1) == Value(1.0)) << "an integer is no real";
}

} // namespace
