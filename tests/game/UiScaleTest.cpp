#include "foundation/UiScale.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "foundation/GameState.h"

#include <gtest/gtest.h>

namespace {

class UiScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        saved_ = {iPhone5, DeviceScale, ChangeX, ChangeY};
    }
    void TearDown() override {
        iPhone5 = saved_.wide;
        DeviceScale = saved_.scale;
        ChangeX = saved_.changeX;
        ChangeY = saved_.changeY;
        engine::Director::reset();
    }

private:
    struct {
        bool wide;
        float scale;
        int changeX, changeY;
    } saved_{};
};

// The root layer's scale and the layout offsets for both layouts, with and without the extra
// uniform scale a screen may ask for (it only counts outside the wide-screen layout).
TEST_F(UiScaleTest, RootLayerScaleAndOffsets) {
    struct Case {
        bool wide;
        float deviceScale;
        float extra;
        float scaleX, scaleY;
        int offset;
    };
    const Case cases[] = {
        {true, 0.8f, 0.0f, 0.8f, 1.0f, 0},
        {true, 0.7f, 0.2f, 0.7f, 1.0f, 0},
        {false, 0.8f, 0.0f, 0.8f, 0.8f, 100},
        {false, 0.8f, 0.2f, 0.8f + 0.2f, 0.8f + 0.2f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wide " << c.wide << ", extra " << c.extra);
        iPhone5 = c.wide;
        DeviceScale = c.deviceScale;
        ChangeX = ChangeY = -1;
        engine::Node* layer = engine::Node::create();
        ApplyUiScale(layer, c.extra);
        EXPECT_FLOAT_EQ(layer->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(layer->getScaleY(), c.scaleY);
        EXPECT_EQ(ChangeX, c.offset);
        EXPECT_EQ(ChangeY, c.offset);
    }
    // Without a layer only the offsets are set.
    iPhone5 = false;
    ApplyUiScale(nullptr);
    EXPECT_EQ(ChangeX, 100);
}

} // namespace
