// Offscreen drawing of small scenes, checked pixel by pixel. The output is 1024 x 768, so a design
// point (x, y) lands on pixel (x, 768 - y).

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/desktop/Offscreen.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/TempFolder.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;
using engine::desktop::Offscreen;
using engine::desktop::SceneRenderer;

namespace {

// The tests work out their pixel positions from these sizes, so changing one moves the points they
// probe. Big.png at 400 x 300, centred on (512, 384), covers x 312..712 and y 234..534, which is
// why (450, 450) and (400, 300) serve as points inside it.
constexpr const char* kCatalogue = R"({
  "images": { "Box.png": [100, 50], "Wide.png": [200, 20], "Big.png": [400, 300],
              "Other.png": [100, 50], "BlackBg.png": [1024, 768], "Bar.png": [200, 40], "Dial.png": [200, 200] },
  "skeletons": { "chef": { "bounds": [-40, 0, 80, 120], "animations": { "idle": 1.0, "wave": 0.5 } } }
})";

// Director and AssetCatalogue are process-wide, so they are reset on both sides of a test to keep
// one test's scene and sizes out of the next. The members are constructed before SetUp and
// destroyed after TearDown, so out is still alive while both are reset.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        AssetCatalogue::reset();
        // A fatal failure here leaves SetUp at once with scene still null. GoogleTest then skips
        // the test body, so no test goes on to use the null scene.
        ASSERT_TRUE(AssetCatalogue::instance().loadFromString(kCatalogue));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Plain boxes: the placeholders' captions have tests of their own.
        out.renderer().setCaptionsShown(false);
    }
    void TearDown() override {
        Director::reset();
        AssetCatalogue::reset();
    }

    // The colour at a design point.
    Color4B at(float x, float y) const { return out.pixel(static_cast<int>(x), static_cast<int>(768 - y)); }
    // at() reads whatever was drawn last, so a test that changes a node must call this again
    // before it looks at pixels.
    void render() { out.renderFrame(); }

    // Compares channel by channel with an inclusive tolerance and ignores alpha: with the default
    // 3, a wanted 100 accepts 97 to 103.
    static bool near(const Color4B& c, const Color3B& want, int tolerance = 3) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    }
    // Exact black counts as background, whatever its alpha. Even a faint tint such as (0, 1, 0)
    // counts as drawn, while something painted pure black can't be told from an empty screen.
    static bool isBackground(const Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

    // Without a parent the sprite goes straight into the running scene. The position is in the
    // parent's space and places the anchor point, which is the centre until a test sets another;
    // the sprite is returned so that the test can go on to do so.
    Sprite* addSprite(const std::string& image, Vec2 pos, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::create(image);
        s->setPosition(pos);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }

    // The same size as the design space, so one design unit is one pixel. at() and several raw
    // pixel loops have 768 and 1024 written into them and depend on this size.
    Offscreen out{1024, 768};
    Scene* scene = nullptr;
};

// Text for failure messages. The longest result for byte channels, "(255, 255, 255, 255)", is 20
// characters, well within the buffer, and snprintf would cut a longer one short.
std::string describe(const Color4B& c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

TEST_F(RendererTest, PlaceholderFillsItsCataloguedBoxAndNothingElse) {
    ASSERT_TRUE(out.ok());
    // SetUp switched captions off; this test is about them, so they go back on before the frame is
    // drawn.
    out.renderer().setCaptionsShown(true);
    addSprite("Box.png", Vec2(200, 300)); // centred: x 150..250, y 275..325
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Box.png");

    // Inside the box, away from its caption in the top-left corner and the rounded corners.
    for (Vec2 p : {Vec2(240, 285), Vec2(160, 285), Vec2(240, 315), Vec2(200, 300)})
        EXPECT_TRUE(near(at(p.x, p.y), fill)) << p.x << "," << p.y << " " << describe(at(p.x, p.y));
    // The short name is written small in the top-left corner, and only there.
    int ink = 0, elsewhere = 0;
    // The scan keeps 4 or 5 pixels away from the box's edges, so that blended border pixels aren't
    // taken for writing. With a tolerance of 40, a pixel counts as ink when at least one channel
    // is clearly off the fill.
    for (int y = 279; y < 322; ++y)
        for (int x = 155; x < 245; ++x)
            (y > 305 && x < 215 ? ink : elsewhere) +=
                !near(at(static_cast<float>(x), static_cast<float>(y)), fill, 40);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(elsewhere, 0);
    // Just outside each edge: background.
    for (Vec2 p : {Vec2(147, 300), Vec2(253, 300), Vec2(200, 272), Vec2(200, 328)})
        EXPECT_TRUE(isBackground(at(p.x, p.y))) << p.x << "," << p.y << " " << describe(at(p.x, p.y));
    // One sprite counts once: neither its caption nor the empty scene around it adds to the
    // number.
    EXPECT_EQ(out.renderer().drawnCount(), 1);
}

// The other tests ask for a colour by name and expect to find it on screen, so the same name must
// give the same colour on each call. Tests that stack Box.png and Other.png, which share a size,
// can tell them apart only by colour.
TEST_F(RendererTest, PlaceholderColoursDifferByName) {
    EXPECT_EQ(SceneRenderer::placeholderColor("Box.png"), SceneRenderer::placeholderColor("Box.png"));
    EXPECT_NE(SceneRenderer::placeholderColor("Box.png"), SceneRenderer::placeholderColor("Other.png"));
}

// A popup's dimmer darkens the screen behind it instead of covering it with a box.
TEST_F(RendererTest, DimmerPlaceholderIsTranslucentBlackOverTheScreen) {
    // The four names pin down the match: a folder in front and a lower-case first letter are
    // accepted, but the incomplete "Blac" is not.
    EXPECT_TRUE(SceneRenderer::isDimmerImage("BlackBg.png"));
    EXPECT_TRUE(SceneRenderer::isDimmerImage("ui/blackout.png"));
    EXPECT_FALSE(SceneRenderer::isDimmerImage("Box.png"));
    EXPECT_FALSE(SceneRenderer::isDimmerImage("Blac.png"));
    addSprite("Box.png", Vec2(200, 300));
    addSprite("BlackBg.png", Vec2(512, 384), nullptr, 1);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Box.png");
    // Black of alpha a laid over a colour leaves 1 - a / 255 of it. An alpha of 153, for example,
    // would keep 0.4, turning a channel of 200 into 80.
    const float keep = 1.0f - SceneRenderer::kDimmerAlpha / 255.0f;
    const Color3B dimmed(static_cast<uint8_t>(fill.r * keep), static_cast<uint8_t>(fill.g * keep),
                         static_cast<uint8_t>(fill.b * keep));
    EXPECT_TRUE(near(at(160, 315), dimmed, 4)) << describe(at(160, 315));
    // There is no box at this point, so black over black has to stay black. A dimmer drawn as an
    // ordinary coloured placeholder would show up here.
    EXPECT_TRUE(isBackground(at(600, 600))) << describe(at(600, 600));
}

// Each case applies the same state in two ways: on a plain parent, where the child has to inherit
// it, and directly on a sprite. The two sprites don't overlap, so each probe point belongs to one
// of them.
TEST_F(RendererTest, HiddenAndTransparentNodesAreSkippedWithTheirChildren) {
    struct Case {
        const char* what;
        bool visible;
        uint8_t opacity;
        bool drawn;
    };
    const Case cases[] = {{"shown", true, 255, true},
                          {"invisible", false, 255, false},
                          {"opacity 0", true, 0, false},
                          {"half transparent", true, 128, true}};
    for (const Case& c : cases) {
        // The scene is shared by the cases, so the nodes of the previous one have to go or they
        // would still be drawn and counted.
        scene->removeAllChildren();
        Node* holder = Node::create();
        holder->setVisible(c.visible);
        holder->setOpacity(c.opacity);
        scene->addChild(holder);
        addSprite("Big.png", Vec2(512, 384), holder);
        Sprite* own = addSprite("Box.png", Vec2(100, 100));
        own->setVisible(c.visible);
        own->setOpacity(c.opacity);
        render();
        EXPECT_EQ(!isBackground(at(450, 450)), c.drawn) << c.what << " child " << describe(at(450, 450));
        EXPECT_EQ(!isBackground(at(60, 110)), c.drawn) << c.what << " node " << describe(at(60, 110));
        // The holder is a plain node with nothing to draw, so a shown case counts its two sprites
        // and a hidden one counts zero.
        EXPECT_EQ(out.renderer().drawnCount(), c.drawn ? 2 : 0) << c.what;
    }
}

// The child is fully opaque itself, so the halving can only come from its parent: 128 / 255 is
// about 0.5, and a fill channel of 200 ends near 100 over black. The tolerance of 4 takes up the
// rounding.
TEST_F(RendererTest, OpacityMultipliesDownTheTree) {
    Node* holder = Node::create();
    holder->setOpacity(128);
    scene->addChild(holder);
    Sprite* s = addSprite("Big.png", Vec2(512, 384), holder);
    s->setOpacity(255);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Big.png");
    const Color4B c = at(400, 300);
    // Half the fill over black.
    EXPECT_NEAR(c.r, fill.r / 2, 4) << describe(c);
    EXPECT_NEAR(c.g, fill.g / 2, 4) << describe(c);
    EXPECT_NEAR(c.b, fill.b / 2, 4) << describe(c);
}

TEST_F(RendererTest, ScaledRootLayerScalesAboutTheScreenCentre) {
    Layer* layer = Layer::create();
    layer->setScale(0.8f);
    scene->addChild(layer);
    Sprite* s = addSprite("Big.png", Vec2(112, 84), layer);
    s->setAnchorPoint(Vec2(0, 0));
    // 400 x 300 from (112, 84) becomes x 192..512, y 144..384 on screen.
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Big.png");
    EXPECT_TRUE(near(at(200, 160), fill)) << describe(at(200, 160));
    EXPECT_TRUE(near(at(505, 376), fill)) << describe(at(505, 376));
    // Each of these four points lies 4 units beyond one edge, so a shift or a wrong scale on
    // either axis is caught.
    EXPECT_TRUE(isBackground(at(188, 250)));
    EXPECT_TRUE(isBackground(at(516, 250)));
    EXPECT_TRUE(isBackground(at(300, 140)));
    EXPECT_TRUE(isBackground(at(300, 388)));
}

// The smaller of the two ratios sets the scale and the space left over is split evenly. For 512 x
// 192 that is 192 / 768 = 0.25, giving a width of 256 and a left margin of (512 - 256) / 2 = 128.
TEST_F(RendererTest, DesignSpaceIsLetterboxedIntoAnOutputOfAnotherShape) {
    struct Case {
        int width, height;
        SDL_Rect viewport;
    };
    // 1024 x 768 kept at 4:3, centred; the rest stays background even under a full-screen layer.
    for (const Case& c : {Case{512, 192, {128, 0, 256, 192}}, Case{1280, 720, {160, 0, 960, 720}},
                          Case{400, 600, {0, 150, 400, 300}}, Case{1024, 768, {0, 0, 1024, 768}}}) {
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -1);
        Sprite* s = addSprite("Big.png", Vec2(0, 0));
        s->setAnchorPoint(Vec2(0, 0)); // design 0..400 x 0..300
        // A second output of the wanted size draws the same running scene; the fixture's own out
        // takes no part in this test.
        Offscreen shot(c.width, c.height);
        shot.renderFrame();
        const SDL_Rect v = shot.renderer().viewport();
        EXPECT_EQ(v.x, c.viewport.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.viewport.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.w, c.viewport.w) << c.width << "x" << c.height;
        EXPECT_EQ(v.h, c.viewport.h) << c.width << "x" << c.height;
        const float k = static_cast<float>(v.w) / 1024.0f;
        // Maps a design point into the viewport and turns y over; the -1 is there because design y
        // 0 belongs to the last row, v.y + v.h - 1. At 512 x 192, (60, 60) becomes column 128 + 15
        // = 143 and row 192 - 1 - 15 = 176.
        const auto px = [&](float x, float y) {
            return shot.pixel(v.x + static_cast<int>(x * k), v.y + v.h - 1 - static_cast<int>(y * k));
        };
        const Color3B fill = SceneRenderer::placeholderColor("Big.png");
        EXPECT_TRUE(near(px(60, 60), fill)) << c.width << "x" << c.height << " " << describe(px(60, 60));
        EXPECT_TRUE(near(px(700, 500), Color3B(255, 255, 255))) << c.width << "x" << c.height;
        // Bars exist on one axis at most, and at 1024 x 768 on neither. The two columns tested are
        // the ones directly against the viewport, where a picture one pixel too wide would spill
        // first.
        if (v.x > 0) {
            EXPECT_TRUE(isBackground(shot.pixel(v.x - 1, c.height / 2))) << c.width << "x" << c.height;
            EXPECT_TRUE(isBackground(shot.pixel(v.x + v.w, c.height / 2))) << c.width << "x" << c.height;
        }
        if (v.y > 0) {
            EXPECT_TRUE(isBackground(shot.pixel(c.width / 2, v.y - 1))) << c.width << "x" << c.height;
            EXPECT_TRUE(isBackground(shot.pixel(c.width / 2, v.y + v.h))) << c.width << "x" << c.height;
        }
    }
}

// Thirteen boxes side by side along the bottom, exactly the design width together: at any output
// size they leave no background between them, and reach the last row and column.
TEST_F(RendererTest, BoxesThatMeetInDesignSpaceMeetOnScreenAtEverySize) {
    // About 78.77, deliberately not a whole number, so most shared edges fall inside a pixel.
    // Cutting position and width down separately would end box 1 at 78 + 78 = 156 while box 2
    // starts at 157, leaving a column of background.
    const float width = 1024.0f / 13.0f;
    for (int i = 0; i < 13; ++i) {
        Sprite* s = addSprite(i % 2 ? "Box.png" : "Other.png", Vec2(static_cast<float>(i) * width, 0));
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(width / 100.0f, 1.0f); // 100 x 50 images
    }
    // A second row stacked on the first, 50 high at 50 up, scaled on y instead.
    for (int i = 0; i < 13; ++i) {
        Sprite* s = addSprite("Wide.png", Vec2(static_cast<float>(i) * width, 50.0f));
        s->setAnchorPoint(Vec2(0, 0));
        // 20 * 2.5 makes the row 50 high, so the two rows meet at y 50 and end at y 100.
        s->setScale(width / 200.0f, 2.5f); // 200 x 20 images
    }
    // The sizes mix whole and fractional scales, and 1280 x 720 adds side bars, so that the edges
    // are rounded differently each time.
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1000, 750}, std::pair{1280, 960},
                               std::pair{777, 583}, std::pair{1280, 720}, std::pair{333, 250}}) {
        Offscreen shot(w, h);
        shot.renderFrame();
        const SDL_Rect v = shot.renderer().viewport();
        const float k = static_cast<float>(v.h) / 768.0f;
        const int lastRow = v.y + v.h - 1;
        // Rows through the middle of each row of boxes, and where the two rows meet.
        for (float designY : {25.0f, 75.0f}) {
            const int y = v.y + v.h - 1 - static_cast<int>(designY * k);
            int gaps = 0;
            // Walks the full width of the viewport, first and last column included, so a single
            // uncovered column is enough to fail.
            for (int x = v.x; x < v.x + v.w; ++x) gaps += isBackground(shot.pixel(x, y));
            EXPECT_EQ(gaps, 0) << w << "x" << h << " row at design y " << designY;
        }
        int gaps = 0;
        // Starts one row below the top of the upper boxes, since that top edge can fall inside a
        // pixel, and runs down to the last row. It crosses the seam between the two rows of boxes
        // on the way.
        for (int y = v.y + v.h - static_cast<int>(100 * k) + 1; y <= lastRow; ++y) {
            // Half a box width in from either side, which is the middle of the first and of the
            // last box, away from their vertical seams.
            gaps += isBackground(shot.pixel(v.x + static_cast<int>(width * 0.5f * k), y));
            gaps += isBackground(shot.pixel(v.x + v.w - 1 - static_cast<int>(width * 0.5f * k), y));
        }
        EXPECT_EQ(gaps, 0) << w << "x" << h << " columns up from the last row";
        EXPECT_FALSE(isBackground(shot.pixel(v.x + v.w - 1, v.y + v.h - 1 - static_cast<int>(25 * k))))
            << w << "x" << h << " last column";
        // Two units above the top at y 100: boxes made too tall in order to hide gaps would show
        // here.
        EXPECT_TRUE(isBackground(shot.pixel(v.x + v.w / 2, v.y + v.h - 1 - static_cast<int>(102 * k))))
            << w << "x" << h << " above the boxes";
    }
}

// A child's position counts from its parent's lower-left corner, so (50, 25) is the middle of the
// 100 x 50 box and puts Big.png's centre at (300, 300) as well. It covers x 100..500, y 150..450,
// and (120, 200) is in it but outside the box.
TEST_F(RendererTest, DrawingOrderFollowsZAndNegativeChildrenGoBehindTheirParent) {
    Sprite* low = addSprite("Box.png", Vec2(300, 300), nullptr, 5);
    addSprite("Other.png", Vec2(300, 300), nullptr, 1);           // added later but lower z
    Sprite* behind = addSprite("Big.png", Vec2(50, 25), low, -1); // under its parent
    (void)behind;
    render();
    const Color4B c = at(265, 315);
    EXPECT_TRUE(near(c, SceneRenderer::placeholderColor("Box.png"))) << describe(c);
    // The negative-z child shows only where its parent does not cover it.
    EXPECT_TRUE(near(at(120, 200), SceneRenderer::placeholderColor("Big.png"))) << describe(at(120, 200));
}

// Turned about its centre, the 200 x 20 box covers x 502..522, y 284..484. The first two points
// are inside only after the turn; the last two would be inside only without it.
TEST_F(RendererTest, RotatedSpriteCoversItsTurnedBox) {
    Sprite* s = addSprite("Wide.png", Vec2(512, 384)); // 200 x 20
    s->setRotation(90.0f);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Wide.png");
    EXPECT_TRUE(near(at(512, 470), fill, 12)) << describe(at(512, 470));
    EXPECT_TRUE(near(at(512, 300), fill, 12)) << describe(at(512, 300));
    EXPECT_TRUE(isBackground(at(580, 384)));
    EXPECT_TRUE(isBackground(at(440, 384)));
}

TEST_F(RendererTest, LabelWritesItsTextInItsColour) {
    Label* label = Label::createWithSystemFont("Hello Kitchen", "Arial", 40);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(512, 384);
    scene->addChild(label);
    render();
    const Size size = label->getContentSize();
    int red = 0, other = 0;
    // Every second pixel in each direction is enough to find stray drawing anywhere on the screen,
    // at a quarter of the reads.
    for (int y = 0; y < 768; y += 2) {
        for (int x = 0; x < 1024; x += 2) {
            const Color4B c = out.pixel(x, y);
            if (isBackground(c)) continue;
            // The allowed area is wider and higher than the label's content size, because the
            // glyphs drawn need not match that measure exactly. Pixels within it that aren't
            // clearly red, such as blended edges, are counted on neither side.
            const bool inside = std::abs(x - 512) <= size.width / 2 + 20 && std::abs(y - 384) <= size.height;
            if (inside && c.r > 100 && c.g < 40 && c.b < 40)
                ++red;
            else if (!inside)
                ++other;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(RendererTest, LabelOutlineIsDrawnAroundTheText) {
    // The test supplies no font at this path and still expects the text and its outline to be
    // drawn.
    Label* label = Label::createWithTTF("OK", "fonts/No Such Face.ttf", 60);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(0, 0, 255, 255), 3);
    label->setPosition(512, 384);
    scene->addChild(label);
    render();
    int blue = 0, white = 0;
    for (int y = 330; y < 440; ++y) {
        for (int x = 440; x < 590; ++x) {
            const Color4B c = out.pixel(x, y);
            // The two conditions can't both hold, since one wants red below 60 and the other above
            // 220. Pixels where outline and text blend count for neither.
            blue += c.b > 200 && c.r < 60;
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    }
    EXPECT_GT(blue, 40);
    EXPECT_GT(white, 40);
}

// A midpoint at x 0 holds the left edge fixed, and the change rate (1, 0) lets the width alone
// follow the percentage. Half of 200 leaves x 412..512 visible, so the probes at 505 and 520 stand
// on either side of the cut.
TEST_F(RendererTest, BarProgressShowsOnlyItsPart) {
    ProgressTimer* bar = ProgressTimer::create("Bar.png"); // 200 x 40, centred
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(512, 384); // x 412..612
    scene->addChild(bar);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Bar.png");
    EXPECT_TRUE(near(at(420, 396), fill)) << describe(at(420, 396));
    EXPECT_TRUE(near(at(505, 396), fill)) << describe(at(505, 396));
    EXPECT_TRUE(isBackground(at(520, 396)));
    EXPECT_TRUE(isBackground(at(600, 396)));
}

// 25 percent is a sweep of 90 degrees, exactly one quadrant of the dial, and the test looks at one
// point in each. Reversing the direction moves the filled quadrant from the top right to the top
// left.
TEST_F(RendererTest, RadialProgressSweepsClockwiseFromTwelve) {
    ProgressTimer* dial = ProgressTimer::create("Dial.png"); // 200 x 200, centred
    dial->setType(ProgressTimer::Type::Radial);
    dial->setPercentage(25);
    dial->setPosition(512, 384);
    scene->addChild(dial);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Dial.png");
    EXPECT_TRUE(near(at(560, 440), fill, 12)) << "top right " << describe(at(560, 440));
    EXPECT_TRUE(isBackground(at(460, 440))) << "top left";
    EXPECT_TRUE(isBackground(at(560, 330))) << "bottom right";
    EXPECT_TRUE(isBackground(at(460, 330))) << "bottom left";

    dial->setReverseDirection(true);
    // The same dial is drawn again after the change, so this also depends on the new frame
    // clearing the old one: otherwise the top right would still be filled.
    render();
    EXPECT_TRUE(isBackground(at(560, 440))) << "reversed: top right";
    EXPECT_TRUE(near(at(460, 440), fill, 12)) << "reversed: top left " << describe(at(460, 440));
}

TEST_F(RendererTest, ScrollViewClipsItsContentToTheView) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 100));
    // The content is 400 high behind a window of 100, so with its top lined up it starts 300 below
    // the view. That is why the sprite placed at y 300 begins at the view's bottom edge.
    view->setInnerContainerSize(Size(200, 400));
    view->setPosition(100, 100); // view rectangle x 100..300, y 100..200
    scene->addChild(view);
    Sprite* s = Sprite::create("Big.png");
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(0, 300); // the container starts at the top: view y 0..300 over a 100 high view
    view->addChild(s);
    render();
    int inside = 0, outside = 0;
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 1024; x += 4) {
            // Pixel rows count down while design y counts up: the view's y 100..200 is rows
            // 568..667. Steps of 4 put 50 * 25 = 1250 samples inside it, so the 500 asked for
            // below leaves ample room.
            const bool in = x >= 100 && x < 300 && (768 - y) > 100 && (768 - y) <= 200;
            if (!isBackground(out.pixel(x, y))) (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

// Halfway through a one-second change, red and blue must each be at about 128. A fade that went
// through black, or showed one scene at a time, would fail in at least one of the two channels.
TEST_F(RendererTest, FadeDrawsBothScenes) {
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director* d = Director::getInstance();
    d->replaceScene(next, 1.0f);
    d->mainLoop(0.5);
    // Fatal on purpose: without a running transition the mixed colours below would say nothing
    // about the fade.
    ASSERT_TRUE(d->isInTransition());
    render();
    const Color4B mid = at(512, 384);
    EXPECT_NEAR(mid.r, 128, 8) << describe(mid);
    EXPECT_NEAR(mid.b, 128, 8) << describe(mid);

    // 0.5 + 0.6 passes the duration of 1.0, so the transition is over and the new scene has to
    // stand alone at full strength.
    d->mainLoop(0.6);
    ASSERT_FALSE(d->isInTransition());
    render();
    EXPECT_TRUE(near(at(512, 384), Color3B(0, 0, 255))) << describe(at(512, 384));
}

// The skeleton's box is its catalogued bounds moved by the node's position: -40 + 300 = 260 on the
// left, 10 units short of the probe at x 350 on the right. The marker has to cover the particle
// system's own position but reach less than 20 units to the side.
TEST_F(RendererTest, SkeletonShowsItsBoundsAndParticlesAMarker) {
    SkeletonNode* chef = SkeletonNode::create("chef");
    chef->setPosition(300, 200); // bounds x 260..340, y 200..320
    chef->setAnimation(0, "idle", true);
    scene->addChild(chef);
    ParticleSystem* steam = ParticleSystem::create("Steam.plist");
    steam->setPosition(700, 500);
    scene->addChild(steam);
    render();
    EXPECT_FALSE(isBackground(at(320, 230))) << "inside the bounds";
    EXPECT_TRUE(isBackground(at(350, 230)));
    EXPECT_FALSE(isBackground(at(700, 500))) << "particle marker";
    EXPECT_TRUE(isBackground(at(720, 500)));

    // The node stays in the scene and only its state changes, so the marker must depend on the
    // system running and not just on the node being there.
    steam->stopSystem();
    render();
    EXPECT_TRUE(isBackground(at(700, 500))) << "a stopped system shows nothing";
}

TEST_F(RendererTest, RealPngFromTheAssetFolderReplacesThePlaceholder) {
    const TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    {
        desktop::SurfacePtr green(SDL_CreateRGBSurfaceWithFormat(0, 60, 30, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(green);
        SDL_FillRect(green.get(), nullptr, SDL_MapRGBA(green->format, 0, 200, 0, 255));
        ASSERT_EQ(IMG_SavePNG(green.get(), (dir / "Real.png").c_str()), 0);
    }
    // The folder is given twice because the two uses are separate: the catalogue gets the sprite's
    // size from it, the renderer the picture. Real.png has no catalogue entry, so the 60 x 30
    // checked below can only come from the file.
    AssetCatalogue::instance().setAssetFolder(dir.string());
    out.renderer().setAssetFolder(dir.string());
    Sprite* s = addSprite("Real.png", Vec2(512, 384));
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    // The sprite now covers x 452..572, y 354..414. The probe at (455, 360) is close to a corner,
    // where smoothing may touch the colour, hence its wider tolerance.
    s->setScale(2.0f); // 120 x 60
    render();
    EXPECT_TRUE(near(at(512, 384), Color3B(0, 200, 0))) << describe(at(512, 384));
    EXPECT_TRUE(near(at(455, 360), Color3B(0, 200, 0), 10)) << describe(at(455, 360));
    EXPECT_TRUE(isBackground(at(445, 384)));
}

// A 100 x 40 image: red left half, green right half, with a blue top band of 10 rows.
class OrientationTest : public RendererTest {
protected:
    // The base SetUp has to run first: it resets the catalogue, which would undo an asset folder
    // set before it.
    void SetUp() override {
        RendererTest::SetUp();
        desktop::SurfacePtr img(SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(img);
        // Surface rows count from the top, so the rectangle at y 0 is the upper band. It is filled
        // last because it overlaps both halves and has to win there.
        SDL_Rect left{0, 0, 50, 40}, right{50, 0, 50, 40}, top{0, 0, 100, 10};
        SDL_FillRect(img.get(), &left, SDL_MapRGBA(img->format, 255, 0, 0, 255));
        SDL_FillRect(img.get(), &right, SDL_MapRGBA(img->format, 0, 255, 0, 255));
        SDL_FillRect(img.get(), &top, SDL_MapRGBA(img->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(img.get(), (dir / "Halves.png").c_str()), 0);
        AssetCatalogue::instance().setAssetFolder(dir.string());
        out.renderer().setAssetFolder(dir.string());
    }
    // Must stay above dir: members are initialised in the order they are declared, and dir refers
    // to a path held by this folder.
    const TempFolder folder;
    const std::filesystem::path& dir = folder.path();
};

// Offsets are measured on the screen, after the node's transform. A clockwise quarter turn takes
// (x, y) to (y, -x), so red moves from (-30, -5) to (-5, 30) and blue from (0, 17) to (17, 0).
// Flips apply before the turn: with x flipped, red starts at (30, -5) and ends at (-5, -30).
TEST_F(OrientationTest, MirrorsAndTurnsFollowTheNodeTransform) {
    const Color3B red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    struct Case {
        const char* what;
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
        Vec2 redAt, greenAt, blueAt; // offsets from the sprite's centre (design units, y up)
    };
    // Unturned, the image covers x -50..50 and y -20..20 around its centre; blue is the top band.
    const Case cases[] = {
        {"plain", 0, 1, 1, false, false, {-30, -5}, {30, -5}, {0, 17}},
        {"flipped x", 0, 1, 1, true, false, {30, -5}, {-30, -5}, {0, 17}},
        {"flipped y", 0, 1, 1, false, true, {-30, 5}, {30, 5}, {0, -17}},
        {"negative scale x", 0, -1, 1, false, false, {30, -5}, {-30, -5}, {0, 17}},
        {"negative scale y", 0, 1, -1, false, false, {-30, 5}, {30, 5}, {0, -17}},
        {"half turn", 180, 1, 1, false, false, {30, 5}, {-30, 5}, {0, -17}},
        // Clockwise quarter turn: the top band faces right, the left half faces up.
        {"quarter turn", 90, 1, 1, false, false, {-5, 30}, {-5, -30}, {17, 0}},
        {"quarter turn back", -90, 1, 1, false, false, {5, -30}, {5, 30}, {-17, 0}},
        {"quarter turn, flipped x", 90, 1, 1, true, false, {-5, -30}, {-5, 30}, {17, 0}},
        {"eighth turn", 45, 1, 1, false, false, {-14, 14}, {14, -14}, {10, 10}},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Sprite* s = addSprite("Halves.png", Vec2(512, 384));
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, c.scaleY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        render();
        // Adds the offset to the sprite's centre in design units; at() then turns y over, so the
        // table can keep y pointing up.
        const auto look = [&](Vec2 d) { return at(512 + d.x, 384 + d.y); };
        EXPECT_TRUE(near(look(c.redAt), red, 10)) << c.what << " red " << describe(look(c.redAt));
        EXPECT_TRUE(near(look(c.greenAt), green, 10)) << c.what << " green " << describe(look(c.greenAt));
        EXPECT_TRUE(near(look(c.blueAt), blue, 10)) << c.what << " blue " << describe(look(c.blueAt));
    }
}

TEST_F(OrientationTest, SkewedImagesAreStillDrawn) {
    // A turned child of a parent stretched on one axis is no longer a rotated rectangle.
    Node* stretched = Node::create();
    stretched->setScale(3.0f, 1.0f);
    stretched->setPosition(512, 384);
    scene->addChild(stretched);
    Sprite* s = addSprite("Halves.png", Vec2(0, 0), stretched);
    s->setRotation(30.0f);
    render();
    // Undoing the stretch and then the 30 degree turn takes (-60, 5) to (-20, 5) and then to about
    // (-20, -6) in the image: left half, below the blue band. The next point is its mirror image,
    // at about (20, 6) in the green half.
    EXPECT_TRUE(near(at(512 - 60, 384 + 5), Color3B(255, 0, 0), 10)) << describe(at(452, 389));
    EXPECT_TRUE(near(at(512 + 60, 384 - 5), Color3B(0, 255, 0), 10)) << describe(at(572, 379));
    EXPECT_TRUE(isBackground(at(512, 384 + 60)));
}

// Textures made at drawn sizes are kept under a bound: a frame of many big boxes leaves no more
// than kTextureBudgetPixels behind, and drawing it again still shows every box.
TEST_F(RendererTest, SizedTexturesStayUnderTheirBound) {
    // Each box needs 1024 x 1024 pixels, so this is the number that fits the budget plus four. A
    // budget of 8 such textures would give 12 boxes, which is certain to exceed it.
    const int count = static_cast<int>(SceneRenderer::kTextureBudgetPixels / (1024 * 1024)) + 4;
    for (int i = 0; i < count; ++i) {
        // Images nobody listed: 64 x 64, drawn 1024 x 1024.
        Sprite* s = addSprite("Huge" + std::to_string(i) + ".png", Vec2(512, 384));
        s->setScale(16.0f);
    }
    SceneRenderer& r = out.renderer();
    // Drawing and ending the frame are called separately here so that the total can be read in
    // between. The bound holds between frames: a frame may go over it while drawing, and endFrame
    // brings the total back down.
    r.drawFrame();
    EXPECT_GT(r.texturePixels(), SceneRenderer::kTextureBudgetPixels)
        << "the frame needs more than the bound";
    r.endFrame();
    EXPECT_LE(r.texturePixels(), SceneRenderer::kTextureBudgetPixels);
    // Trimming must not simply empty the store; something is kept for the next frame.
    EXPECT_GT(r.texturePixels(), 0u);
    render();
    EXPECT_EQ(r.drawnCount(), count);
    EXPECT_LE(r.texturePixels(), SceneRenderer::kTextureBudgetPixels);
    // The boxes share one z and each covers the whole screen, so the one added last is on top and
    // is the colour to expect.
    const std::string top = "Huge" + std::to_string(count - 1) + ".png";
    EXPECT_TRUE(near(at(512, 100), SceneRenderer::placeholderColor(top))) << describe(at(512, 100));
}

TEST_F(RendererTest, NoticeIsABannerOverTheMiddleOfTheFrame) {
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    // The notice goes over a frame that is already drawn, so the order of these two calls matters.
    out.renderer().drawFrame();
    out.renderer().drawNotice("Rewarded video (test ad) - 2.0 s");
    int dark = 0;
    // Takes 100 samples along a row 20 pixels above the middle. More than half must be dark, which
    // leaves room for light text pixels in that row.
    for (int x = 312; x < 712; x += 4) dark += out.pixel(x, 384 - 20).r < 80;
    EXPECT_GT(dark, 50) << "the banner's dark box behind the text";
    // Far from the middle the white layer has to be untouched: the notice is a banner and doesn't
    // dim the whole frame.
    EXPECT_TRUE(near(out.pixel(20, 20), Color3B(255, 255, 255)));
    EXPECT_TRUE(near(out.pixel(512, 700), Color3B(255, 255, 255)));
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheCurrentFrame) {
    addSprite("Box.png", Vec2(512, 384));
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "shot.png";
    // The picture is drawn at the size asked for, independent of out, which draws nothing in this
    // test.
    ASSERT_TRUE(desktop::saveScreenshot(file.string(), 320, 240));
    desktop::SurfacePtr back(IMG_Load(file.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 320);
    EXPECT_EQ(back->h, 240);

    // A file that can't be written is reported by the return value.
    EXPECT_FALSE(desktop::saveScreenshot("/no/such/folder/shot.png"));
}

} // namespace

namespace {

// Placeholders drawn from the catalogue's looks.
constexpr const char* kLookCatalogue = R"({
  "images": { "Box.png": [100, 50], "Card.png": [300, 200], "Tree.png": [200, 200], "Tap.png": [200, 150],
              "Play_Btn.png": [200, 80] },
  "looks": {
    "kinds": { "button": { "colour": [240, 140, 40], "shape": "box" },
               "scenery": { "colour": [100, 200, 100], "shape": "outline" },
               "tap": { "shape": "none" } },
    "rules": [ { "match": "Tree.png", "kind": "scenery" }, { "match": "Tap.png", "kind": "tap" },
               { "match": "*_Btn.png", "kind": "button" } ]
  }
})";

// Adds a second catalogue with looks on top of the base fixture, and turns captions on again
// because several of these tests read them.
class LookTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ASSERT_TRUE(AssetCatalogue::instance().loadFromString(kLookCatalogue));
        out.renderer().setCaptionsShown(true);
    }
    // Weighted brightness on the 0..255 scale: white gives 255, pure green about 150 and pure blue
    // about 29.
    static float luminance(const Color4B& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    static bool same(const Color4B& a, const Color4B& b) { return near(a, Color3B(b.r, b.g, b.b), 2); }
};

// Whatever the colours of a text and of the box under it, a ring of the opposite lightness lies
// between them: drawn over two boxes of different colours, every pixel of the text and every pixel
// next to it come out the same, so no pixel of the text touches the box.
TEST_F(LookTest, TextsAreRingedSoThatTheyReadOnAnyBoxColour) {
    // Dark, light and middling texts. (200, 150, 60) is also one of the boxes, the hardest case:
    // without a ring that text would vanish into its box.
    const Color3B texts[] = {{150, 30, 20}, {255, 255, 255}, {200, 150, 60}, {20, 20, 20}};
    const Color3B boxes[] = {{128, 128, 128}, {40, 40, 60}, {170, 60, 50}, {230, 220, 190}, {200, 150, 60}};
    // The pixel window is exactly the panel: it spans design y 324..444, so its top row is 768 -
    // 444 = 324.
    constexpr int kLeft = 312, kTop = 768 - 444, kWidth = 400, kHeight = 120;
    // Redraws the scene from nothing and copies the panel's pixels row by row, so that two calls
    // differing only in the box colour can be compared position by position.
    auto draw = [&](const Color3B& text, const Color3B& box) {
        scene->removeAllChildren();
        LayerColor* panel = LayerColor::create(Color4B(box.r, box.g, box.b, 255), kWidth, kHeight);
        panel->setPosition(kLeft, 324);
        scene->addChild(panel);
        Label* label = Label::createWithSystemFont("5/20 Coins", "Arial", 40);
        label->setTextColor(Color4B(text.r, text.g, text.b, 255));
        label->setPosition(200, 60);
        panel->addChild(label);
        render();
        std::vector<Color4B> pixels;
        for (int y = kTop; y < kTop + kHeight; ++y)
            for (int x = kLeft; x < kLeft + kWidth; ++x) pixels.push_back(out.pixel(x, y));
        return pixels;
    };
    // Hides the fixture's same() within this test and allows 8 per channel instead of 2.
    const auto same = [](const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    for (const Color3B& text : texts) {
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            const Color3B& box = boxes[i];
            // The next box in the list, with the last wrapping round to the first, so the two
            // colours compared are never the same.
            const Color3B& other = boxes[(i + 1) % std::size(boxes)];
            const std::vector<Color4B> a = draw(text, box), b = draw(text, other);
            const auto px = [&](const std::vector<Color4B>& p, int x, int y) {
                return p[static_cast<std::size_t>(y * kWidth + x)];
            };
            int glyphs = 0, touching = 0;
            // Skips the outermost pixels so that the four neighbours read below are always inside
            // the window.
            for (int y = 1; y + 1 < kHeight; ++y) {
                for (int x = 1; x + 1 < kWidth; ++x) {
                    // Closeness to the text colour isn't enough, because a box of the same colour
                    // would pass as well. A glyph pixel must also stay the same when the box
                    // changes, which the box's own pixels don't.
                    if (!near(px(a, x, y), text, 30) || !same(px(a, x, y), px(b, x, y))) continue;
                    ++glyphs;
                    for (const auto& [dx, dy] :
                         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        touching += !same(px(a, x + dx, y + dy), px(b, x + dx, y + dy));
                }
            }
            const std::string what = describe(Color4B(text.r, text.g, text.b, 255)) + " on " +
                                     describe(Color4B(box.r, box.g, box.b, 255));
            // Guards the next check: if no glyph were found, touching would be 0 for no good
            // reason.
            EXPECT_GT(glyphs, 150) << what;
            EXPECT_EQ(touching, 0) << what;
        }
    }
}

// A text goes over everything of the node it belongs to, also a box its node draws later.
TEST_F(LookTest, TextsGoOverTheBoxesOfTheirNode) {
    Node* card = Node::create();
    card->setPosition(512, 384);
    scene->addChild(card);
    Label* label = Label::createWithSystemFont("888", "Arial", 48);
    label->setTextColor(Color4B(255, 0, 0, 255));
    card->addChild(label, 1);
    // The 300 x 200 card covers the whole label. In plain z order 5 would hide 1, so red pixels
    // remain only if texts are drawn after the boxes of their node.
    addSprite("Card.png", Vec2(0, 0), card, 5); // a later, higher sibling over the text
    render();
    int red = 0;
    for (int y = 384 - 30; y < 384 + 30; ++y)
        for (int x = 512 - 60; x < 512 + 60; ++x) red += near(out.pixel(x, y), Color3B(255, 0, 0), 40);
    EXPECT_GT(red, 100);
}

TEST_F(LookTest, SceneryShowsWhatStandsBehindItAndTapAreasShowNothing) {
    Sprite* box = addSprite("Box.png", Vec2(400, 400)); // x 350..450, y 375..425
    box->setScale(2.0f);                                // x 300..500, y 350..450
    addSprite("Tree.png", Vec2(400, 400), nullptr, 1);  // x 300..500, y 300..500, over the box
    addSprite("Tap.png", Vec2(800, 200), nullptr, 1);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Box.png");
    // Inside both (away from the tree's edge and caption): the box's colour, faintly tinted.
    EXPECT_TRUE(near(at(420, 380), fill, 40)) << describe(at(420, 380));
    EXPECT_FALSE(isBackground(at(400, 320))) << "the tree's faint fill over the background";
    // The scenery colour (100, 200, 100) at full strength would have a luminance of about 159, so
    // staying under 60 shows that the fill is faint.
    EXPECT_LT(luminance(at(400, 320)), 60.0f) << describe(at(400, 320));
    // Tap.png would cover x 700..900, y 125..275. Its centre and a point towards its top-left
    // corner are both empty, so neither a fill nor a caption is seen there.
    EXPECT_TRUE(isBackground(at(800, 200))) << describe(at(800, 200));
    EXPECT_TRUE(isBackground(at(750, 250))) << describe(at(750, 250));
}

TEST_F(LookTest, ButtonsTakeTheirKindsColour) {
    addSprite("Play_Btn.png", Vec2(512, 384));
    render();
    const Color4B c = at(560, 370);
    // The kind's orange, a little lighter or darker by name.
    const float k = static_cast<float>(c.r) / 240.0f;
    EXPECT_GT(k, 0.8f) << describe(c);
    EXPECT_NEAR(c.g, 140 * k, 4) << describe(c);
    EXPECT_NEAR(c.b, 40 * k, 4) << describe(c);
}

// Captions read the right way round on mirrored sprites, and can be hidden (F1 in the window).
TEST_F(LookTest, CaptionsAreNeverMirroredAndCanBeHidden) {
    Sprite* plain = addSprite("Card.png", Vec2(300, 400));
    Sprite* flipped = addSprite("Card.png", Vec2(700, 400));
    flipped->setFlippedX(true);
    Sprite* mirrored = addSprite("Card.png", Vec2(300, 150));
    mirrored->setScale(-1.0f, 1.0f); // (-1, -1) would be a half turn, drawn turned
    (void)plain;
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Card.png");
    int ink = 0, differ = 0;
    // The top-left corners of the three cards (150 x 100 half sizes).
    for (int dy = 2; dy < 24; ++dy) {
        for (int dx = 2; dx < 80; ++dx) {
            const Color4B a = out.pixel(150 + dx, 768 - 500 + dy);
            ink += !near(a, fill, 40);
            differ += !same(a, out.pixel(550 + dx, 768 - 500 + dy));
            differ += !same(a, out.pixel(150 + dx, 768 - 250 + dy));
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(differ, 0);

    out.renderer().setCaptionsShown(false);
    render();
    ink = 0;
    for (int dy = 4; dy < 24; ++dy)
        for (int dx = 4; dx < 80; ++dx) ink += !near(out.pixel(150 + dx, 768 - 500 + dy), fill, 3);
    EXPECT_EQ(ink, 0);
}

} // namespace

namespace {

// A wheel, a spotlight, a front layer and a background, as the game's catalogue gives them looks.
constexpr const char* kScreenCatalogue = R"({
  "images": { "Wheel.png": [400, 400], "Spot.png": [300, 300], "Target.png": [80, 80], "Bg.png": [1024, 768],
              "Front.png": [1024, 768], "BlackBg.png": [1024, 768], "Dot.png": [100, 100] },
  "looks": {
    "kinds": { "panel": { "colour": [178, 150, 112], "shape": "box" },
               "icon": { "colour": [240, 200, 56], "shape": "round" },
               "background": { "colour": [58, 72, 92], "shape": "panel" },
               "spotlight": { "colour": [255, 226, 110], "shape": "veil" },
               "front": { "colour": [150, 176, 200], "shape": "frame" } },
    "rules": [ { "match": "Wheel.png", "kind": "panel", "shape": "wheel", "caption": "",
                 "segments": ["a", "b", "c", "d", "e", "f", "g", "h"] },
               { "match": "Spot.png", "kind": "spotlight" }, { "match": "Front.png", "kind": "front" },
               { "match": "Bg.png", "kind": "background" }, { "match": "*.png", "kind": "icon" } ]
  }
})";

class ScreenLookTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ASSERT_TRUE(AssetCatalogue::instance().loadFromString(kScreenCatalogue));
    }
    // The wheel segment (0 at twelve o'clock, clockwise) whose colour is nearest to a pixel's.
    static int segmentOf(const Color4B& c) {
        const Color3B fill = SceneRenderer::placeholderFill("Wheel.png");
        int best = -1, bestDistance = 1 << 30;
        for (int i = 0; i < 8; ++i) {
            const Color3B t = SceneRenderer::wheelSegmentTone(fill, i, 8);
            const int d = (t.r - c.r) * (t.r - c.r) + (t.g - c.g) * (t.g - c.g) + (t.b - c.b) * (t.b - c.b);
            if (d < bestDistance) best = i, bestDistance = d;
        }
        return bestDistance <= 12 ? best : -1;
    }
};

// The segment at twelve o'clock after every turn, whole and half turns included: a turn the
// renderer dropped would leave segment 0 on top. A mirrored placeholder is drawn at its turn.
TEST_F(ScreenLookTest, WheelIsDrawnAtItsTrueTurnMirroredOrNot) {
    struct Case {
        float rotation, scaleX, scaleY;
        int top;
    };
    const Case cases[] = {{0, 1, 1, 0},    {45, 1, 1, 7},    {90, 1, 1, 6},     {135, 1, 1, 5},
                          {180, 1, 1, 4},  {225, 1, 1, 3},   {270, 1, 1, 2},    {315, 1, 1, 1},
                          {360, 1, 1, 0},  {540, 1, 1, 4},   {2700, 1, 1, 4},   {-180, 1, 1, 4},
                          {2745, 1, 1, 3}, {0, -1, -1, 4},   {180, -1, 1, 4},   {0, -1, 1, 0},
                          {90, 1, -1, 2},  {2700, -1, 1, 4}, {180, 0.8f, 1, 4}, {-45, 1, 1, 1}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Sprite* wheel = addSprite("Wheel.png", Vec2(512, 384));
        wheel->setRotation(c.rotation);
        wheel->setScale(c.scaleX, c.scaleY);
        render();
        // Between the middle and the segment's caption, above the middle.
        const Color4B top = at(512, 384 + 80);
        EXPECT_EQ(segmentOf(top), c.top)
            << "rotation " << c.rotation << " scale " << c.scaleX << "," << c.scaleY << " " << describe(top);
    }
}

// The spotlight darkens the screen around a clear hole: what it points at shows its own colour.
TEST_F(ScreenLookTest, SpotlightIsAVeilWithAHoleOverItsTarget) {
    scene->addChild(LayerColor::create(Color4B(200, 200, 200, 255)), -1);
    addSprite("Target.png", Vec2(300, 300));
    Sprite* spot = addSprite("Spot.png", Vec2(300, 300), nullptr, 5);
    render();
    const Color3B fill = SceneRenderer::placeholderFill("Target.png");
    EXPECT_TRUE(near(at(300, 300), fill)) << describe(at(300, 300));
    EXPECT_TRUE(near(at(300, 200), Color3B(200, 200, 200))) << "inside the hole " << describe(at(300, 200));
    for (Vec2 far : {Vec2(900, 700), Vec2(10, 10), Vec2(300, 460), Vec2(452, 300)})
        EXPECT_TRUE(near(at(far.x, far.y), Color3B(100, 100, 100), 4))
            << far.x << "," << far.y << " " << describe(at(far.x, far.y));
    // Parked off the screen it darkens nothing.
    spot->setPosition(Vec2(-2000, -2000));
    render();
    EXPECT_TRUE(near(at(900, 700), Color3B(200, 200, 200))) << describe(at(900, 700));
}

// On the 5:3 screen a root layer squashed to 0.8 on x comes out 1:1: a square image is drawn
// square, a full-screen background and a dimmer cover the whole screen area, a front layer shows
// only its edge, the area is cleared in its own colour and the bars stay black.
TEST_F(ScreenLookTest, WideScreenShowsTheSquashedLayoutOneToOne) {
    Offscreen wide(1280, 900); // a 1280 x 768 screen area, bars above and below
    wide.renderer().setCaptionsShown(false);
    wide.renderer().useWideScreen();
    Layer* root = Layer::create();
    root->setScaleX(0.8f);
    scene->addChild(root);
    Sprite* bg = addSprite("Bg.png", Vec2(512, 384), root);
    addSprite("Dot.png", Vec2(512, 384), root, 1);
    addSprite("Front.png", Vec2(512, 384), root, 2);
    wide.renderFrame();
    const SDL_Rect v = wide.renderer().viewport();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 66);
    EXPECT_EQ(v.w, 1280);
    EXPECT_EQ(v.h, 768);
    const auto isBar = [](const Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    EXPECT_TRUE(isBar(wide.pixel(640, 10)));
    EXPECT_TRUE(isBar(wide.pixel(640, 890)));
    // The dot: 100 design units high is 100 pixels, and as many wide.
    const Color3B dot = SceneRenderer::placeholderFill("Dot.png");
    int across = 0, down = 0;
    for (int x = 0; x < 1280; ++x) across += near(wide.pixel(x, 66 + 384), dot, 2);
    for (int y = 0; y < 900; ++y) down += near(wide.pixel(640, y), dot, 2);
    EXPECT_NEAR(across, down, 2);
    EXPECT_NEAR(down, 96, 4); // within its dark edge
    // Background (inside its edge) from side to side, under the front layer's edge-only frame.
    const Color3B back = SceneRenderer::placeholderFill("Bg.png");
    for (int x : {6, 100, 1180, 1273}) EXPECT_TRUE(near(wide.pixel(x, 300), back)) << x;

    bg->setVisible(false);
    wide.renderFrame();
    for (int x : {6, 640 - 200, 1273})
        EXPECT_TRUE(near(wide.pixel(x, 300), SceneRenderer::kScreenAreaColor.rgb())) << x;

    // A dimmer darkens all of it, bars excepted.
    addSprite("BlackBg.png", Vec2(512, 384), root, 3);
    wide.renderFrame();
    const float keep = 1.0f - SceneRenderer::kDimmerAlpha / 255.0f;
    const Color3B area = SceneRenderer::kScreenAreaColor.rgb();
    const Color3B dimmed(static_cast<uint8_t>(area.r * keep), static_cast<uint8_t>(area.g * keep),
                         static_cast<uint8_t>(area.b * keep));
    for (int x : {6, 640 - 200, 1273})
        EXPECT_TRUE(near(wide.pixel(x, 300), dimmed, 2)) << x << " " << describe(wide.pixel(x, 300));
    EXPECT_TRUE(isBar(wide.pixel(640, 10)));
}

// Captions laid out over the finished frame.
constexpr const char* kCaptionCatalogue = R"({
  "images": { "Button.png": [200, 80], "Card.png": [300, 200], "Small.png": [30, 30], "Pan.png": [120, 60],
              "Reward.png": [420, 60] },
  "looks": {
    "kinds": { "button": { "colour": [240, 140, 40], "shape": "box" },
               "panel": { "colour": [170, 150, 110], "shape": "box" } },
    "captions": { "Button.png": "Buy", "Card.png": "Coin pack", "Small.png": "A long caption for a small box",
                  "Pan.png": "Sausage pan" },
    "rules": [ { "match": "Button.png", "kind": "button" }, { "match": "Card.png", "kind": "panel" },
               { "match": "Pan.png", "kind": "panel", "numbered": true },
               { "match": "Reward.png", "kind": "panel", "caption": "",
                 "marks": [ { "text": "Diamonds", "at": [60, 45] }, { "text": "Coins", "at": [350, 45] } ] } ]
  }
})";

class CaptionTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ASSERT_TRUE(AssetCatalogue::instance().loadFromString(kCaptionCatalogue));
        out.renderer().setCaptionsShown(true);
    }
    const SceneRenderer::DrawnText* find(const std::string& text) {
        for (const auto& t : out.renderer().drawnTexts())
            if (t.text == text) return &t;
        return nullptr;
    }
    static bool inside(const SDL_Rect& inner, int x0, int y0, int x1, int y1) {
        return inner.x >= x0 && inner.y >= y0 && inner.x + inner.w <= x1 && inner.y + inner.h <= y1;
    }
    std::string faults() {
        std::string all;
        for (const std::string& f : SceneRenderer::textFaults(out.renderer().drawnTexts())) all += f + "\n";
        return all;
    }
};

// A button's caption keeps clear of the button's own text wherever that text sits, and stays on
// the button; the frame's texts then have no faults.
TEST_F(CaptionTest, CaptionsKeepClearOfTextsAndStayInTheirBox) {
    Sprite* button = addSprite("Button.png", Vec2(512, 384)); // pixels x 412..612, y 344..424
    Label* price = Label::createWithSystemFont("$ 0.99", "Arial", 36);
    button->addChild(price);
    const Vec2 places[] = {{100, 40}, {60, 60}, {150, 20}, {100, 65}};
    for (const Vec2& place : places) {
        price->setPosition(place);
        render();
        const SceneRenderer::DrawnText* buy = find("Buy");
        const SceneRenderer::DrawnText* text = find("$ 0.99");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(buy, nullptr) << "no room found for the caption with the text at " << place.x << ","
                                << place.y;
        EXPECT_TRUE(buy->caption);
        EXPECT_TRUE(inside(buy->box, 412, 344, 612, 424))
            << buy->box.x << "," << buy->box.y << " " << buy->box.w << "x" << buy->box.h;
        SDL_Rect both;
        EXPECT_FALSE(SDL_IntersectRect(&buy->box, &text->box, &both))
            << "price at " << place.x << "," << place.y;
        EXPECT_EQ(faults(), "");
    }
}

// Something drawn over a box takes its caption's place: the caption moves where it still shows,
// or is left out; it is never drawn over what covers it.
TEST_F(CaptionTest, CaptionsNeverLieUnderWhatIsDrawnAfterTheirBox) {
    addSprite("Card.png", Vec2(512, 384));                               // pixels x 362..662, y 284..484
    Sprite* cover = addSprite("Button.png", Vec2(462, 464), nullptr, 1); // over the card's top left
    cover->setScale(1.2f);
    render();
    const SceneRenderer::DrawnText* caption = find("Coin pack");
    ASSERT_NE(caption, nullptr);
    const SDL_Rect over{462 - 120, 768 - 464 - 48, 240, 96};
    SDL_Rect both;
    EXPECT_FALSE(SDL_IntersectRect(&caption->box, &over, &both))
        << caption->box.x << "," << caption->box.y << " " << caption->box.w << "x" << caption->box.h;
    // Its pixels are the caption's white where it was put.
    int white = 0;
    for (int y = caption->box.y; y < caption->box.y + caption->box.h; ++y)
        for (int x = caption->box.x; x < caption->box.x + caption->box.w; ++x)
            white += near(out.pixel(x, y), Color3B(255, 255, 255), 10);
    EXPECT_GT(white, 20);
    // A cover over the whole card leaves no room: no caption.
    cover->setPosition(512, 384);
    cover->setScale(3.0f);
    render();
    EXPECT_EQ(find("Coin pack"), nullptr);
    EXPECT_EQ(faults(), "");
}

// A caption too long for its box is made smaller, put just beside it, or left out, but never cut.
TEST_F(CaptionTest, LongCaptionsShrinkOrGoButAreNeverCut) {
    addSprite("Small.png", Vec2(200, 600));
    addSprite("Card.png", Vec2(700, 300));
    render();
    for (const auto& t : out.renderer().drawnTexts()) {
        if (!t.caption) continue;
        const Color4B left = out.pixel(t.box.x + 1, t.box.y + t.box.h / 2);
        (void)left;
        EXPECT_LE(t.box.x + t.box.w, 1024) << t.text;
        EXPECT_GE(t.box.x, 0) << t.text;
    }
    EXPECT_EQ(faults(), "");
}

// Placeholders that ask for it are numbered from the front row, then from the left; marks stand
// where the art would print them.
TEST_F(CaptionTest, NumbersTellTwinsApartAndMarksStandAtTheirPlace) {
    addSprite("Pan.png", Vec2(300, 200));
    addSprite("Pan.png", Vec2(600, 200));
    addSprite("Pan.png", Vec2(450, 400));                     // a row further back, higher on the screen
    Sprite* reward = addSprite("Reward.png", Vec2(512, 650)); // x 302..722, y 620..680
    render();
    const SceneRenderer::DrawnText* first = find("Sausage pan 1");
    const SceneRenderer::DrawnText* second = find("Sausage pan 2");
    const SceneRenderer::DrawnText* third = find("Sausage pan 3");
    ASSERT_TRUE(first && second && third);
    EXPECT_LT(first->box.x, 300);
    EXPECT_GT(second->box.x, 500);
    EXPECT_LT(third->box.y, 768 - 400);
    const SceneRenderer::DrawnText* diamonds = find("Diamonds");
    const SceneRenderer::DrawnText* coins = find("Coins");
    ASSERT_TRUE(diamonds && coins);
    // Centred on (60, 45) and (350, 45) of the image: pixels (362, 768 - 665) and (652, 103).
    EXPECT_NEAR(diamonds->box.x + diamonds->box.w / 2, 362, 2);
    EXPECT_NEAR(diamonds->box.y + diamonds->box.h / 2, 768 - 665, 2);
    EXPECT_NEAR(coins->box.x + coins->box.w / 2, 652, 2);
    // A single pan has no number.
    scene->removeAllChildren();
    addSprite("Pan.png", Vec2(300, 200));
    render();
    EXPECT_NE(find("Sausage pan"), nullptr);
    (void)reward;
}

// A text whose middle lies on its placeholder but that runs past its edge is squeezed onto it (a
// "Privacy Policy" at a popup's edge); a text beside its icon is left where the game puts it.
TEST_F(CaptionTest, TextsStayOnThePlaceholderTheySitOn) {
    Sprite* card = addSprite("Card.png", Vec2(512, 384)); // pixels x 362..662
    Label* edge = Label::createWithSystemFont("Privacy Policy", "Arial", 26);
    edge->setPosition(80, 30); // centred 80 units from the left edge, wider than 160
    card->addChild(edge);
    Sprite* icon = addSprite("Small.png", Vec2(200, 200));
    Label* beside = Label::createWithSystemFont("70", "Arial", 30);
    beside->setAnchorPoint(Vec2(0.0f, 0.5f));
    beside->setPosition(38, 15);
    icon->addChild(beside);
    render();
    const SceneRenderer::DrawnText* squeezed = find("Privacy Policy");
    const SceneRenderer::DrawnText* number = find("70");
    ASSERT_TRUE(squeezed && number);
    EXPECT_GE(squeezed->box.x, 362) << squeezed->box.x;
    EXPECT_FALSE(squeezed->clipped);
    EXPECT_GT(number->box.x, 200 + 15) << "beside the icon, not on it";
    EXPECT_FALSE(number->clipped);
    EXPECT_EQ(faults(), "");
}

// A box that wobbles keeps its caption at every angle, upright and inside the turned box.
TEST_F(CaptionTest, TurnedBoxesKeepTheirCaptionsUpright) {
    Sprite* card = addSprite("Card.png", Vec2(512, 384)); // 300 x 200
    for (float angle : {0.0f, 3.0f, -3.0f, 10.0f, 30.0f}) {
        card->setRotation(angle);
        render();
        const SceneRenderer::DrawnText* caption = find("Coin pack");
        ASSERT_NE(caption, nullptr) << angle;
        // Every corner of the caption lies inside the turned card.
        const float rad = angle * 3.14159265f / 180.0f;
        for (const auto& [x, y] :
             {std::pair{caption->box.x, caption->box.y},
              std::pair{caption->box.x + caption->box.w, caption->box.y},
              std::pair{caption->box.x, caption->box.y + caption->box.h},
              std::pair{caption->box.x + caption->box.w, caption->box.y + caption->box.h}}) {
            const float dx = static_cast<float>(x) - 512.0f, dy = static_cast<float>(y) - 384.0f;
            const float u = dx * std::cos(rad) - dy * std::sin(rad),
                        v = dx * std::sin(rad) + dy * std::cos(rad);
            EXPECT_LE(std::fabs(u), 150.5f) << angle;
            EXPECT_LE(std::fabs(v), 100.5f) << angle;
        }
    }
}

// What the faults say: overlapping visible texts and cut ones; hidden ones are not looked at.
TEST(TextFaultsTest, OverlapsAndCutsOfVisibleTextsOnly) {
    using T = SceneRenderer::DrawnText;
    auto text = [](const char* s, SDL_Rect box, bool caption = false, bool hidden = false,
                   bool clipped = false) {
        T t;
        t.text = s;
        t.box = box;
        t.caption = caption;
        t.hidden = hidden;
        t.clipped = clipped;
        return t;
    };
    EXPECT_TRUE(SceneRenderer::textFaults({text("a", {0, 0, 10, 10}), text("b", {20, 0, 10, 10})}).empty());
    // Touching by two pixels still reads.
    EXPECT_TRUE(SceneRenderer::textFaults({text("a", {0, 0, 10, 10}), text("b", {8, 0, 10, 10})}).empty());
    EXPECT_EQ(SceneRenderer::textFaults({text("a", {0, 0, 10, 10}), text("b", {5, 5, 10, 10}, true)}).size(),
              1u);
    EXPECT_TRUE(SceneRenderer::textFaults({text("a", {0, 0, 10, 10}), text("b", {5, 5, 10, 10}, true, true)})
                    .empty());
    const auto cut = SceneRenderer::textFaults({text("Privacy Policy", {0, 0, 10, 10}, false, false, true)});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0].find("Privacy Policy"), std::string::npos);
}

// The shipped catalogue: what cooks, fills or waits shows it by colour, read from the drawn pixels.
class StateTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        AssetCatalogue::reset();
        ASSERT_TRUE(AssetCatalogue::instance().load());
        out.renderer().setCaptionsShown(true);
    }
    // The colour at the middle of a sprite of the image drawn alone at twice its size.
    Color4B middleOf(const std::string& image) {
        scene->removeAllChildren();
        Sprite* s = addSprite(image, Vec2(512, 384));
        s->setScale(2.0f);
        render();
        return at(512, 384);
    }
    const SceneRenderer::DrawnText* caption() {
        for (const auto& t : out.renderer().drawnTexts())
            if (t.caption) return &t;
        return nullptr;
    }
    static float hue(const Color4B& c) {
        const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
        const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx - mn < 1e-3f) return 0.0f;
        float h = mx == r   ? (g - b) / (mx - mn)
                  : mx == g ? 2.0f + (b - r) / (mx - mn)
                            : 4.0f + (r - g) / (mx - mn);
        h *= 60.0f;
        return h < 0.0f ? h + 360.0f : h;
    }
    static float lightness(const Color4B& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
};

TEST_F(StateTest, RawReadyAndBurntFoodDifferByColourAndSayWhichTheyAre) {
    const char* kinds[][3] = {{"T2_StoveTikki1.png", "T2_StoveTikki2.png", "T2_StoveTikki3.png"},
                              {"T2_SasgPanS1.png", "T2_SasgPanS2.png", "T2_SasgPanS3.png"},
                              {"T1_MchBread1.png", "T1_MchBread2.png", "T1_MchBread3.png"},
                              {"T3_PanNdl1.png", "T3_PanNdl2.png", "T3_PanNdl3.png"},
                              {"T3_PanPst1.png", "T3_PanPst2.png", "T3_PanPst3.png"},
                              {"T2_FFMachnF1.png", "T2_FFMachnF2.png", "T2_FFMachnF3.png"}};
    for (const auto& images : kinds) {
        const Color4B raw = middleOf(images[0]);
        const std::string rawWord = caption() ? caption()->text : "";
        const Color4B ready = middleOf(images[1]);
        const std::string readyWord = caption() ? caption()->text : "";
        const Color4B burnt = middleOf(images[2]);
        const std::string burntWord = caption() ? caption()->text : "";
        // Raw is pale and reddish, ready green, burnt nearly black.
        EXPECT_TRUE(raw.r > raw.g && raw.r > raw.b && lightness(raw) > 150) << images[0] << describe(raw);
        EXPECT_TRUE(hue(ready) > 80 && hue(ready) < 150 && ready.g > 150) << images[1] << describe(ready);
        EXPECT_LT(lightness(burnt), 60.0f) << images[2] << describe(burnt);
        EXPECT_NE(rawWord.find("raw"), std::string::npos) << images[0] << ": " << rawWord;
        EXPECT_NE(readyWord.find("ready"), std::string::npos) << images[1] << ": " << readyWord;
        EXPECT_NE(burntWord.find("burnt"), std::string::npos) << images[2] << ": " << burntWord;
    }
}

TEST_F(StateTest, PatienceReadsGreenAmberRedAndBowlsEmptyOrFull) {
    const Color4B high = middleOf("Cmn_CustomerProFrt1.png");
    const Color4B mid = middleOf("Cmn_CustomerProFrt2.png");
    const Color4B low = middleOf("Cmn_CustomerProFrt3.png");
    EXPECT_TRUE(hue(high) > 90 && hue(high) < 150) << describe(high);
    EXPECT_TRUE(hue(mid) > 25 && hue(mid) < 55) << describe(mid);
    EXPECT_TRUE(hue(low) < 15 || hue(low) > 345) << describe(low);
    const Color4B empty = middleOf("T3_SoupBwlE.png");
    ASSERT_NE(caption(), nullptr);
    EXPECT_NE(caption()->text.find("empty"), std::string::npos) << caption()->text;
    const Color4B full = middleOf("T3_SoupBwl.png");
    ASSERT_NE(caption(), nullptr);
    EXPECT_NE(caption()->text.find("full"), std::string::npos) << caption()->text;
    EXPECT_GT(std::abs(hue(empty) - hue(full)) + std::abs(lightness(empty) - lightness(full)), 40.0f)
        << describe(empty) << " " << describe(full);
}

// The cooking dial: its front piece hides nothing, so the green sweep shows how much time is left.
TEST_F(StateTest, CookingDialShowsHowFarItIs) {
    Sprite* back = addSprite("Machn_ProbackGB.png", Vec2(512, 384));
    back->setScale(3.0f);
    const Size size = back->getContentSize();
    ProgressTimer* dial = ProgressTimer::create("Machn_ProbackGC.png");
    dial->setType(ProgressTimer::Type::Radial);
    dial->setPercentage(25);
    dial->setPosition(size.width / 2, size.height / 2);
    back->addChild(dial);
    Sprite* rim = Sprite::create("Machn_ProbackGU.png");
    rim->setPosition(size.width / 2, size.height / 2);
    back->addChild(rim, 1);
    render();
    const float r = std::min(size.width, size.height) * 3.0f * 0.25f; // halfway to the rim
    const Color4B swept = at(512 + r * 0.7f, 384 + r * 0.7f);         // top right: the first quarter
    const Color4B left = at(512 - r * 0.7f, 384 - r * 0.7f);          // bottom left: not yet
    EXPECT_TRUE(hue(swept) > 90 && hue(swept) < 150 && swept.g > 150) << describe(swept);
    EXPECT_LT(lightness(left), 70.0f) << describe(left);
}

// A customer shows its mood, and one walking off is seen to leave: colour and word.
TEST_F(StateTest, CustomersShowWhenTheyAreUpsetAndWhenTheyLeave) {
    SkeletonNode* customer = SkeletonNode::create("KPW_boy_1");
    customer->setPosition(512, 200);
    scene->addChild(customer);
    const Rect box = customer->getBoundingBox();
    const Vec2 body(box.getMidX(), box.getMinY() + box.size.height * 0.3f);
    auto look = [&](const char* animation, float pace) {
        customer->setAnimation(0, animation, true);
        customer->setTimeScale(pace);
        render();
        const SceneRenderer::DrawnText* t = caption();
        return std::pair{at(body.x, body.y), t ? t->text : std::string()};
    };
    const auto [calm, calmText] = look("Idle_eb_normal", 1.0f);
    const auto [upset, upsetText] = look("Angry_2", 1.0f);
    const auto [walking, walkingText] = look("Walk_normal", 1.0f);
    const auto [leaving, leavingText] = look("Walk_normal", 1.5f);
    EXPECT_EQ(calmText, "Customer");
    EXPECT_EQ(walkingText, "Customer");
    EXPECT_EQ(upsetText, "Customer: upset");
    EXPECT_EQ(leavingText, "Customer: leaving");
    EXPECT_TRUE(upset.r > upset.b + 60 && upset.r > upset.g + 60) << describe(upset);
    EXPECT_TRUE(std::abs(leaving.r - leaving.b) < 20 &&
                std::abs(leaving.r - calm.r) + std::abs(leaving.g - calm.g) > 40)
        << describe(leaving) << " " << describe(calm);
    EXPECT_TRUE(near(walking, Color3B(calm.r, calm.g, calm.b), 2)) << describe(walking);
}

// Bare numbers get the word the art would print beside them, and no word lands on a number: the
// level-complete rewards ("1 1 35") and the versus results' rows, laid out as the game lays them.
TEST_F(StateTest, NumbersSayWhatTheyCount) {
    auto number = [&](Node* parent, const char* text, Vec2 at, float size) {
        Label* label = Label::createWithSystemFont(text, "Arial", size);
        label->setPosition(at);
        parent->addChild(label);
    };
    Sprite* rewards = addSprite("CMN_LC_PopupRew.png", Vec2(512, 384));
    number(rewards, "1", Vec2(60, 27), 36);
    number(rewards, "1", Vec2(205, 27), 36);
    number(rewards, "35", Vec2(350, 27), 36);
    render();
    std::vector<std::string> words;
    for (const auto& t : out.renderer().drawnTexts())
        if (t.caption) words.push_back(t.text);
    EXPECT_EQ(words, (std::vector<std::string>{"Diamonds", "Keys", "Coins"}));
    EXPECT_TRUE(SceneRenderer::textFaults(out.renderer().drawnTexts()).empty());

    scene->removeAllChildren();
    Sprite* results = addSprite("MltFinalBG.png", Vec2(512, 384));
    (void)results;
    for (const auto& [text, at] :
         {std::pair{"60s", Vec2(296, 407)}, std::pair{"60s", Vec2(718, 407)}, std::pair{"0", Vec2(270, 352)},
          std::pair{"38", Vec2(747, 352)}, std::pair{"0", Vec2(284, 296)}, std::pair{"43", Vec2(720, 296)},
          std::pair{"05", Vec2(470, 165)}})
        number(scene, text, at, 30);
    render();
    words.clear();
    for (const auto& t : out.renderer().drawnTexts())
        if (t.caption) words.push_back(t.text);
    EXPECT_EQ(words, (std::vector<std::string>{"Time", "Customers", "Dishes", "Reward"}));
    EXPECT_TRUE(SceneRenderer::textFaults(out.renderer().drawnTexts()).empty());
}

} // namespace
