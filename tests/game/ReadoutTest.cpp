/*
 * Checks that readout::Format fills a printf-style pattern with one to three integers and cuts the
 * finished text at 95 characters.
 */
#include "foundation/Readout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadoutTest, FormatsOneTwoOrThreeIntegers) {
    EXPECT_EQ(readout::Format("%.2d", 7), "07");
    EXPECT_EQ(readout::Format("%d", -12), "-12");
    EXPECT_EQ(readout::Format("Up_T%dA%d.png", 2, 5), "Up_T2A5.png");
    EXPECT_EQ(readout::Format("%.2d:%.2d:%.2d", 3, 4, 59), "03:04:59");
    EXPECT_EQ(readout::Format("%.2d:%.2d:%.2d", 123, 0, 0), "123:00:00"); // a width, not a limit
}

TEST(ReadoutTest, LongTextIsCutAtNinetyFiveCharacters) {
    const std::string lead(100, 'x');
    const std::string expected(95, 'x');
    EXPECT_EQ(readout::Format((lead + "%d").c_str(), 1), expected);
    EXPECT_EQ(readout::Format((lead + "%d%d").c_str(), 1, 2), expected);
    EXPECT_EQ(readout::Format((lead + "%d%d%d").c_str(), 1, 2, 3), expected);
    // The cut falls on the finished text, even inside a number: 90 letters and nine digits make 99
    // characters, so 456 keeps its 4 and 5 and 789 is gone.
    EXPECT_EQ(readout::Format((std::string(90, 'x') + "%d%d%d").c_str(), 123, 456, 789),
              std::string(90, 'x') + "12345");
}

} // namespace
