/*
 * Checks the sizes that sprites take from the asset catalogue and the layout that labels work out
 * from their text. Label sizes follow fixed metrics, not real fonts: 0.55 of the font size for
 * each code point and 1.2 for each line, plus the outline on both sides. The catalogue is shared
 * and remembers missing names, so the fixture resets it before and after each test.
 */
#include "EngineTestSupport.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

class SpriteLabelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetCatalogue::reset();
    }
    // Undoes SetUp() in reverse order, with the base class last.
    void TearDown() override {
        AssetCatalogue::reset();
        EngineTest::TearDown();
    }
};

TEST_F(SpriteLabelTest, SpriteTakesItsImageSizeAndSwapsIt) {
    Sprite* button = Sprite::create("Level_Btn1.png");
    EXPECT_STREQ(button->typeName(), "Sprite");
    EXPECT_EQ(button->getImageName(), "Level_Btn1.png");
    EXPECT_EQ(button->getContentSize(), Size(160, 220));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    button->setPosition(100, 100);
    // The anchor is the centre, so the corner lies half a size away: 100 - 80 = 20 and 100 - 110 =
    // -10.
    EXPECT_EQ(button->getBoundingBox(), Rect(20, -10, 160, 220));

    // The bounding box follows the new image at once.
    button->setTexture("CMN_PopClose.png");
    EXPECT_EQ(button->getImageName(), "CMN_PopClose.png");
    EXPECT_EQ(button->getContentSize(), Size(70, 70));
    EXPECT_EQ(button->getBoundingBox(), Rect(65, 65, 70, 70));
    // Takes an image name just as setTexture() does and resizes the sprite in the same way.
    button->setSpriteFrame("Level_Btn3.png");
    EXPECT_EQ(button->getContentSize(), Size(160, 220));

    // Mirroring is a drawing flag: the box does not move.
    button->setFlippedX(true);
    EXPECT_TRUE(button->isFlippedX());
    EXPECT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(button->getBoundingBox(), Rect(20, -10, 160, 220));

    // An empty name removes the image, and the size falls back to zero instead of keeping the last
    // one.
    button->setTexture("");
    EXPECT_FALSE(button->hasImage());
    EXPECT_EQ(button->getContentSize(), Size());
}

TEST_F(SpriteLabelTest, EmptyAndUnknownSprites) {
    Sprite* holder = Sprite::create();
    EXPECT_FALSE(holder->hasImage());
    EXPECT_EQ(holder->getContentSize(), Size());
    // The box is empty and lies at the origin, yet must not contain the origin; a sprite without
    // an image cannot be hit.
    EXPECT_FALSE(holder->getBoundingBox().containsPoint(Vec2()));
    holder->setTexture("Indication.png");
    EXPECT_EQ(holder->getContentSize(), Size(80, 100));

    Sprite* unknown = Sprite::create("Not_In_Catalogue.png");
    // An unknown name still gives a usable sprite of the default size, and the catalogue records
    // the name as missing.
    EXPECT_EQ(unknown->getContentSize(), AssetCatalogue::kDefaultImageSize);
    EXPECT_TRUE(AssetCatalogue::instance().isMissing("Not_In_Catalogue.png"));
}

TEST_F(SpriteLabelTest, LabelMetrics) {
    struct Case {
        const char* what;
        std::string text;
        float fontSize;
        float width; // 0: no fixed width
        int outline; // < 0: none
        Size expected;
        std::vector<std::string> lines;
    };
    // In the first wrapping case a code point is 0.55 * 38 = 20.9 wide. "No Job Availiable." has
    // 18 and fits into 500, but adding " Watch" makes 24, or 501.6, so the line breaks there. The
    // space at such a break is dropped, while one before a newline is kept. A word wider than the
    // box is not split, and empty text has size zero even with an outline.
    const Case cases[] = {
        {"one line", "Hello", 20, 0, -1, {55, 24}, {"Hello"}},
        {"code points, not bytes",
         "Caf\xC3\xA9 \xE2\x82\xAC",
         20,
         0,
         -1,
         {66, 24},
         {"Caf\xC3\xA9 \xE2\x82\xAC"}},
        {"outline adds twice its width", "Day 1", 30, 0, 2, {82.5f + 4, 36 + 4}, {"Day 1"}},
        {"newline", "+1\n-1 more", 10, 0, -1, {38.5f, 24}, {"+1", "-1 more"}},
        {"empty line kept", "a\n\nb", 10, 0, -1, {5.5f, 36}, {"a", "", "b"}},
        {"fixed width, fits", "Tap On The Breads", 28, 350, -1, {350, 33.6f}, {"Tap On The Breads"}},
        {"wraps at spaces",
         "No Job Availiable. Watch out for Extra Shift!",
         38,
         500,
         -1,
         {500, 3 * 45.6f},
         {"No Job Availiable.", "Watch out for Extra", "Shift!"}},
        {"long word stays whole", "Unbreakable word", 20, 50, -1, {50, 48}, {"Unbreakable", "word"}},
        {"wrap and newline",
         "Not Enough Coins! \n\nDo You Want",
         34,
         500,
         -1,
         {500, 3 * 40.8f},
         {"Not Enough Coins! ", "", "Do You Want"}},
        {"empty", "", 30, 0, 2, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Height 0 leaves the height to the number of lines.
        Label* label = Label::createWithTTF(c.text, "fonts/POETSENONE-REGULAR.ttf", c.fontSize,
                                            Size(c.width, 0), TextHAlignment::Center);
        if (c.outline >= 0) label->enableOutline(Color4B(0, 0, 0, 200), c.outline);
        EXPECT_NEAR(label->getContentSize().width, c.expected.width, 1e-3f);
        EXPECT_NEAR(label->getContentSize().height, c.expected.height, 1e-3f);
        EXPECT_EQ(label->getLines(), c.lines);
    }
}

TEST_F(SpriteLabelTest, LabelStateAndAlignment) {
    Label* label = Label::createWithSystemFont("LEVEL : 5", "Arial", 46);
    EXPECT_STREQ(label->typeName(), "Label");
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setTextColor(Color4B(177, 93, 59, 255));
    EXPECT_EQ(label->getTextColor(), Color4B(177, 93, 59, 255));

    // The documented default outline width, and its removal.
    label->enableOutline(Color4B(0, 0, 0, 100));
    EXPECT_EQ(label->getOutlineWidth(), Label::kDefaultOutlineWidth);
    EXPECT_EQ(label->getOutlineColor(), Color4B(0, 0, 0, 100));
    // "LEVEL : 5" has 9 code points. The default outline then adds 2 in total, 1 on each side.
    const float plain = 9 * 0.55f * 46;
    EXPECT_NEAR(label->getContentSize().width, plain + 2, 1e-3f);
    label->disableOutline();
    EXPECT_NEAR(label->getContentSize().width, plain, 1e-3f);

    label->setString("12");
    EXPECT_EQ(label->getString(), "12");
    label->setFontSize(10);
    // Two code points at 5.5 each: the size follows the new text and font size without a separate
    // update call.
    EXPECT_NEAR(label->getContentSize().width, 11, 1e-3f);

    // Alignment places each line in the text box.
    label->setString("ab\nabcd");
    label->setWidth(100);
    // The lines are 11 and 22 wide in a box of 100, so centring starts them at 44.5 and 39, and
    // right alignment at 89 and 78.
    const float line0 = 2 * 5.5f, line1 = 4 * 5.5f;
    const std::pair<TextHAlignment, std::pair<float, float>> offsets[] = {
        {TextHAlignment::Left, {0, 0}},
        {TextHAlignment::Center, {(100 - line0) / 2, (100 - line1) / 2}},
        {TextHAlignment::Right, {100 - line0, 100 - line1}},
    };
    for (const auto& [alignment, expected] : offsets) {
        label->setAlignment(alignment);
        EXPECT_NEAR(label->getLineOffsetX(0), expected.first, 1e-3f);
        EXPECT_NEAR(label->getLineOffsetX(1), expected.second, 1e-3f);
    }
    // A fixed height replaces the computed one, which would be 24 for two lines at size 10.
    label->setDimensions(100, 80);
    EXPECT_EQ(label->getContentSize(), Size(100, 80));

    label->setTTF("fonts/Berlin Sans FB Demi Bold.ttf");
    EXPECT_FALSE(label->isSystemFont());
}

} // namespace
