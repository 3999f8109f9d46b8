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

constexpr const char* kCatalogue = R"({
  "images": { "Box.png": [100, 50], "Wide.png": [200, 20], "Big.png": [400, 300],
              "Other.png": [100, 50], "BlackBg.png": [1024, 768], "Bar.png": [200, 40], "Dial.png": [200, 200] },
  "skeletons": { "chef": { "bounds": [-40, 0, 80, 120], "animations": { "idle": 1.0, "wave": 0.5 } } }
})";

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        AssetCatalogue::reset();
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
    void render() { out.renderFrame(); }

    static bool near(const Color4B& c, const Color3B& want, int tolerance = 3) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    }
    static bool isBackground(const Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

    Sprite* addSprite(const std::string& image, Vec2 pos, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::create(image);
        s->setPosition(pos);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }

    Offscreen out{1024, 768};
    Scene* scene = nullptr;
};

std::string describe(const Color4B& c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

TEST_F(RendererTest, PlaceholderFillsItsCataloguedBoxAndNothingElse) {
    ASSERT_TRUE(out.ok());
    out.renderer().setCaptionsShown(true);
    addSprite("Box.png", Vec2(200, 300)); // centred: x 150..250, y 275..325
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Box.png");

    // Inside the box, away from its caption in the top-left corner and the rounded corners.
    for (Vec2 p : {Vec2(240, 285), Vec2(160, 285), Vec2(240, 315), Vec2(200, 300)})
        EXPECT_TRUE(near(at(p.x, p.y), fill)) << p.x << "," << p.y << " " << describe(at(p.x, p.y));
    // The short name is written small in the top-left corner, and only there.
    int ink = 0, elsewhere = 0;
    for (int y = 279; y < 322; ++y)
        for (int x = 155; x < 245; ++x)
            (y > 305 && x < 215 ? ink : elsewhere) +=
                !near(at(static_cast<float>(x), static_cast<float>(y)), fill, 40);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(elsewhere, 0);
    // Just outside each edge: background.
    for (Vec2 p : {Vec2(147, 300), Vec2(253, 300), Vec2(200, 272), Vec2(200, 328)})
        EXPECT_TRUE(isBackground(at(p.x, p.y))) << p.x << "," << p.y << " " << describe(at(p.x, p.y));
    EXPECT_EQ(out.renderer().drawnCount(), 1);
}

TEST_F(RendererTest, PlaceholderColoursDifferByName) {
    EXPECT_EQ(SceneRenderer::placeholderColor("Box.png"), SceneRenderer::placeholderColor("Box.png"));
    EXPECT_NE(SceneRenderer::placeholderColor("Box.png"), SceneRenderer::placeholderColor("Other.png"));
}

// A popup's dimmer darkens the screen behind it instead of covering it with a box.
TEST_F(RendererTest, DimmerPlaceholderIsTranslucentBlackOverTheScreen) {
    EXPECT_TRUE(SceneRenderer::isDimmerImage("BlackBg.png"));
    EXPECT_TRUE(SceneRenderer::isDimmerImage("ui/blackout.png"));
    EXPECT_FALSE(SceneRenderer::isDimmerImage("Box.png"));
    EXPECT_FALSE(SceneRenderer::isDimmerImage("Blac.png"));
    addSprite("Box.png", Vec2(200, 300));
    addSprite("BlackBg.png", Vec2(512, 384), nullptr, 1);
    render();
    const Color3B fill = SceneRenderer::placeholderColor("Box.png");
    const float keep = 1.0f - SceneRenderer::kDimmerAlpha / 255.0f;
    const Color3B dimmed(static_cast<uint8_t>(fill.r * keep), static_cast<uint8_t>(fill.g * keep),
                         static_cast<uint8_t>(fill.b * keep));
    EXPECT_TRUE(near(at(160, 315), dimmed, 4)) << describe(at(160, 315));
    EXPECT_TRUE(isBackground(at(600, 600))) << describe(at(600, 600));
}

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
        EXPECT_EQ(out.renderer().drawnCount(), c.drawn ? 2 : 0) << c.what;
    }
}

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
    EXPECT_TRUE(isBackground(at(188, 250)));
    EXPECT_TRUE(isBackground(at(516, 250)));
    EXPECT_TRUE(isBackground(at(300, 140)));
    EXPECT_TRUE(isBackground(at(300, 388)));
}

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
        Offscreen shot(c.width, c.height);
        shot.renderFrame();
        const SDL_Rect v = shot.renderer().viewport();
        EXPECT_EQ(v.x, c.viewport.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.viewport.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.w, c.viewport.w) << c.width << "x" << c.height;
        EXPECT_EQ(v.h, c.viewport.h) << c.width << "x" << c.height;
        const float k = static_cast<float>(v.w) / 1024.0f;
        const auto px = [&](float x, float y) {
            return shot.pixel(v.x + static_cast<int>(x * k), v.y + v.h - 1 - static_cast<int>(y * k));
        };
        const Color3B fill = SceneRenderer::placeholderColor("Big.png");
        EXPECT_TRUE(near(px(60, 60), fill)) << c.width << "x" << c.height << " " << describe(px(60, 60));
        EXPECT_TRUE(near(px(700, 500), Color3B(255, 255, 255))) << c.width << "x" << c.height;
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
        s->setScale(width / 200.0f, 2.5f); // 200 x 20 images
    }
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
            for (int x = v.x; x < v.x + v.w; ++x) gaps += isBackground(shot.pixel(x, y));
            EXPECT_EQ(gaps, 0) << w << "x" << h << " row at design y " << designY;
        }
        int gaps = 0;
        for (int y = v.y + v.h - static_cast<int>(100 * k) + 1; y <= lastRow; ++y) {
            gaps += isBackground(shot.pixel(v.x + static_cast<int>(width * 0.5f * k), y));
            gaps += isBackground(shot.pixel(v.x + v.w - 1 - static_cast<int>(width * 0.5f * k), y));
        }
        EXPECT_EQ(gaps, 0) << w << "x" << h << " columns up from the last row";
        EXPECT_FALSE(isBackground(shot.pixel(v.x + v.w - 1, v.y + v.h - 1 - static_cast<int>(25 * k))))
            << w << "x" << h << " last column";
        EXPECT_TRUE(isBackground(shot.pixel(v.x + v.w / 2, v.y + v.h - 1 - static_cast<int>(102 * k))))
            << w << "x" << h << " above the boxes";
    }
}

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
    for (int y = 0; y < 768; y += 2) {
        for (int x = 0; x < 1024; x += 2) {
            const Color4B c = out.pixel(x, y);
            if (isBackground(c)) continue;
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
            blue += c.b > 200 && c.r < 60;
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    }
    EXPECT_GT(blue, 40);
    EXPECT_GT(white, 40);
}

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
    render();
    EXPECT_TRUE(isBackground(at(560, 440))) << "reversed: top right";
    EXPECT_TRUE(near(at(460, 440), fill, 12)) << "reversed: top left " << describe(at(460, 440));
}

TEST_F(RendererTest, ScrollViewClipsItsContentToTheView) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 100));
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
            const bool in = x >= 100 && x < 300 && (768 - y) > 100 && (768 - y) <= 200;
            if (!isBackground(out.pixel(x, y))) (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, FadeDrawsBothScenes) {
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director* d = Director::getInstance();
    d->replaceScene(next, 1.0f);
    d->mainLoop(0.5);
    ASSERT_TRUE(d->isInTransition());
    render();
    const Color4B mid = at(512, 384);
    EXPECT_NEAR(mid.r, 128, 8) << describe(mid);
    EXPECT_NEAR(mid.b, 128, 8) << describe(mid);

    d->mainLoop(0.6);
    ASSERT_FALSE(d->isInTransition());
    render();
    EXPECT_TRUE(near(at(512, 384), Color3B(0, 0, 255))) << describe(at(512, 384));
}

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
    AssetCatalogue::instance().setAssetFolder(dir.string());
    out.renderer().setAssetFolder(dir.string());
    Sprite* s = addSprite("Real.png", Vec2(512, 384));
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    s->setScale(2.0f); // 120 x 60
    render();
    EXPECT_TRUE(near(at(512, 384), Color3B(0, 200, 0))) << describe(at(512, 384));
    EXPECT_TRUE(near(at(455, 360), Color3B(0, 200, 0), 10)) << describe(at(455, 360));
    EXPECT_TRUE(isBackground(at(445, 384)));
}

// A 100 x 40 image: red left half, green right half, with a blue top band of 10 rows.
class OrientationTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        desktop::SurfacePtr img(SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(img);
        SDL_Rect left{0, 0, 50, 40}, right{50, 0, 50, 40}, top{0, 0, 100, 10};
        SDL_FillRect(img.get(), &left, SDL_MapRGBA(img->format, 255, 0, 0, 255));
        SDL_FillRect(img.get(), &right, SDL_MapRGBA(img->format, 0, 255, 0, 255));
        SDL_FillRect(img.get(), &top, SDL_MapRGBA(img->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(img.get(), (dir / "Halves.png").c_str()), 0);
        AssetCatalogue::instance().setAssetFolder(dir.string());
        out.renderer().setAssetFolder(dir.string());
    }
    const TempFolder folder;
    const std::filesystem::path& dir = folder.path();
};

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
    EXPECT_TRUE(near(at(512 - 60, 384 + 5), Color3B(255, 0, 0), 10)) << describe(at(452, 389));
    EXPECT_TRUE(near(at(512 + 60, 384 - 5), Color3B(0, 255, 0), 10)) << describe(at(572, 379));
    EXPECT_TRUE(isBackground(at(512, 384 + 60)));
}

// Textures made at drawn sizes are kept under a bound: a frame of many big boxes leaves no more
// than kTextureBudgetPixels behind, and drawing it again still shows every box.
TEST_F(RendererTest, SizedTexturesStayUnderTheirBound) {
    const int count = static_cast<int>(SceneRenderer::kTextureBudgetPixels / (1024 * 1024)) + 4;
    for (int i = 0; i < count; ++i) {
        // Images nobody listed: 64 x 64, drawn 1024 x 1024.
        Sprite* s = addSprite("Huge" + std::to_string(i) + ".png", Vec2(512, 384));
        s->setScale(16.0f);
    }
    SceneRenderer& r = out.renderer();
    r.drawFrame();
    EXPECT_GT(r.texturePixels(), SceneRenderer::kTextureBudgetPixels)
        << "the frame needs more than the bound";
    r.endFrame();
    EXPECT_LE(r.texturePixels(), SceneRenderer::kTextureBudgetPixels);
    EXPECT_GT(r.texturePixels(), 0u);
    render();
    EXPECT_EQ(r.drawnCount(), count);
    EXPECT_LE(r.texturePixels(), SceneRenderer::kTextureBudgetPixels);
    const std::string top = "Huge" + std::to_string(count - 1) + ".png";
    EXPECT_TRUE(near(at(512, 100), SceneRenderer::placeholderColor(top))) << describe(at(512, 100));
}

TEST_F(RendererTest, NoticeIsABannerOverTheMiddleOfTheFrame) {
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    out.renderer().drawFrame();
    out.renderer().drawNotice("Rewarded video (test ad) - 2.0 s");
    int dark = 0;
    for (int x = 312; x < 712; x += 4) dark += out.pixel(x, 384 - 20).r < 80;
    EXPECT_GT(dark, 50) << "the banner's dark box behind the text";
    EXPECT_TRUE(near(out.pixel(20, 20), Color3B(255, 255, 255)));
    EXPECT_TRUE(near(out.pixel(512, 700), Color3B(255, 255, 255)));
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheCurrentFrame) {
    addSprite("Box.png", Vec2(512, 384));
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "shot.png";
    ASSERT_TRUE(desktop::saveScreenshot(file.string(), 320, 240));
    desktop::SurfacePtr back(IMG_Load(file.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 320);
    EXPECT_EQ(back->h, 240);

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

class LookTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ASSERT_TRUE(AssetCatalogue::instance().loadFromString(kLookCatalogue));
        out.renderer().setCaptionsShown(true);
    }
    static float luminance(const Color4B& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    static bool same(const Color4B& a, const Color4B& b) { return near(a, Color3B(b.r, b.g, b.b), 2); }
};

// Whatever the colours of a text and of the box under it, a ring of the opposite lightness lies
// between them: drawn over two boxes of different colours, every pixel of the text and every pixel
// next to it come out the same, so no pixel of the text touches the box.
TEST_F(LookTest, TextsAreRingedSoThatTheyReadOnAnyBoxColour) {
    const Color3B texts[] = {{150, 30, 20}, {255, 255, 255}, {200, 150, 60}, {20, 20, 20}};
    const Color3B boxes[] = {{128, 128, 128}, {40, 40, 60}, {170, 60, 50}, {230, 220, 190}, {200, 150, 60}};
    constexpr int kLeft = 312, kTop = 768 - 444, kWidth = 400, kHeight = 120;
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
    const auto same = [](const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    for (const Color3B& text : texts) {
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            const Color3B& box = boxes[i];
            const Color3B& other = boxes[(i + 1) % std::size(boxes)];
            const std::vector<Color4B> a = draw(text, box), b = draw(text, other);
            const auto px = [&](const std::vector<Color4B>& p, int x, int y) {
                return p[static_cast<std::size_t>(y * kWidth + x)];
            };
            int glyphs = 0, touching = 0;
            for (int y = 1; y + 1 < kHeight; ++y) {
                for (int x = 1; x + 1 < kWidth; ++x) {
                    if (!near(px(a, x, y), text, 30) || !same(px(a, x, y), px(b, x, y))) continue;
                    ++glyphs;
                    for (const auto& [dx, dy] :
                         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        touching += !same(px(a, x + dx, y + dy), px(b, x + dx, y + dy));
                }
            }
            const std::string what = describe(Color4B(text.r, text.g, text.b, 255)) + " on " +
                                     describe(Color4B(box.r, box.g, box.b, 255));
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
    EXPECT_LT(luminance(at(400, 320)), 60.0f) << describe(at(400, 320));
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

} // namespace
