#include "kitchens/Truck3.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Storage.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kBowlScale[4] = {1.0f, 1.0f, 0.9f, 0.8f};

// What tells the noodle line from the pasta line.
struct LineLayout {
    int fromLevel; // the line stands from this level on
    const char* panImage;
    float panScale;
    Vec2 panPos[4];
    Vec2 bowlPos[4];
    Vec2 napkinPos[4];
    const char* rim;
    const char* water;
    const char* rawFood;
    const char* cookedFood;
    const char* frontWater;
    const char* burntFood;
    const char* smoke;
    Vec2 emitterAt;
    const char* bowlFood;
    Vec2 supplyPos;
    Vec2 noSpaceAt;
    int plainDish;
    int supplyCode;
    int panCode;
    int bowlCode;
    int burntKind;
    int bowlKind;
    int achievementRow;
    int appliance;
    bool supplyTapSound;
    bool burnPanelRight;
};

const LineLayout kLines[2] = {
    {0,
     "T3_NdlPanB.png",
     1.0f,
     {{}, {206.0f, 235.0f}, {226.0f, 315.0f}, {246.0f, 390.0f}},
     {{}, {427.0f, 214.0f}, {432.0f, 305.0f}, {440.0f, 390.0f}},
     {{}, {422.0f, 210.0f}, {426.0f, 303.0f}, {440.0f, 386.0f}},
     "T3_NdlPanF.png",
     "T3_PanWtrB.png",
     "T3_PanNdl1.png",
     "T3_PanNdl2.png",
     "T3_PanWtrF.png",
     "T3_PanNdl3.png",
     "T2_TikkiBurn.plist",
     {73.0f, 73.0f},
     "T3_BwlNdl1.png",
     {146.0f, 80.0f},
     {138.0f, 90.0f},
     DishId::Noodles,
     Truck3::NoodleSupply,
     Truck3::NoodlePan,
     Truck3::NoodleBowl,
     Truck3::BurntNoodlePan,
     Truck3::NoodleBowlBin,
     1,
     1,
     false,
     true},
    {64,
     "T3_PstPanB.png",
     0.95f,
     {{}, {928.0f, 215.0f}, {901.0f, 300.0f}, {872.0f, 384.0f}},
     {{}, {582.0f, 215.0f}, {574.0f, 305.0f}, {565.0f, 389.0f}},
     {{}, {577.0f, 210.0f}, {568.0f, 303.0f}, {563.0f, 385.0f}},
     "T3_PstPanF.png",
     "T3_PanPstW.png",
     "T3_PanPst1.png",
     "T3_PanPst2.png",
     "T3_PanPstWF.png",
     "T3_PanPst3.png",
     "T2_SasgBurn.plist",
     {73.0f, 68.0f},
     "T3_BwlPst1.png",
     {858.0f, 80.0f},
     {865.0f, 88.0f},
     DishId::Pasta,
     Truck3::PastaSupply,
     Truck3::PastaPan,
     Truck3::PastaBowl,
     Truck3::BurntPastaPan,
     Truck3::PastaBowlBin,
     3,
     2,
     true,
     false},
};

// The toppings: where they stand, from which level, their code and the dishes they turn into.
struct ToppingRule {
    int from;
    int to;
};
struct ToppingLayout {
    const char* image;
    float scale;
    Vec2 pos;
    int fromLevel;
    int code;
    int line;
    const char* sound;
    ToppingRule rules[2];
};
const ToppingLayout kToppings[Truck3::ToppingCount] = {
    {"T3_VegPlt.png",
     1.0f,
     {773.0f, 206.0f},
     68,
     Truck3::Vegetables,
     Truck3::Noodle,
     "T2_AddVeg.mp3",
     {{DishId::Noodles, DishId::VegNoodles}, {0, 0}}},
    {"T3_ChsPlt.png",
     1.0f,
     {740.0f, 331.0f},
     75,
     Truck3::NoodleCheese,
     Truck3::Noodle,
     "T2_AddVeg.mp3",
     {{DishId::Noodles, DishId::CheeseNoodles}, {DishId::VegNoodles, DishId::VegCheeseNoodles}}},
    {"T3_RS_Bwl.png",
     0.9f,
     {352.0f, 65.0f},
     72,
     Truck3::RedSauce,
     Truck3::PastaLine,
     "T2_Sauce.mp3",
     {{DishId::Pasta, DishId::RedSaucePasta}, {0, 0}}},
    {"T3_WS_Bwl.png",
     0.9f,
     {493.0f, 65.0f},
     83,
     Truck3::WhiteSauce,
     Truck3::PastaLine,
     "T2_Sauce.mp3",
     {{DishId::Pasta, DishId::WhiteSaucePasta}, {0, 0}}},
    {"T3_PChsPlt.png",
     1.0f,
     {636.0f, 65.0f},
     88,
     Truck3::PastaCheese,
     Truck3::PastaLine,
     "BreadTap.mp3",
     {{DishId::RedSaucePasta, DishId::RedSauceCheesePasta},
      {DishId::WhiteSaucePasta, DishId::WhiteSauceCheesePasta}}},
};

const Vec2 kCheeseSlices[3] = {{34.0f, 46.0f}, {59.0f, 31.0f}, {86.0f, 42.0f}};
const Vec2 kSpoonRest{40.0f, 80.0f};

// The tutorials: the noodle steps serve levels 61, 68 and 75, the pasta steps 64, 72, 83 and 88.
using enum StepPointer;
constexpr TutorialStep kNoodleSteps[] = {
    {1, 0, {143.0f, 90.0f}, OnSpot, {}, 2, "Tap on the noodle", Truck3::NoodleSupply},
    {2, 0, {190.0f, 240.0f}, None, {}, 2, "Wait while your noodle is processing", TouchCode::Wait},
    {3, 0, {190.0f, 240.0f}, OnSpot, {}, 2, "Tap on the noodle pan", Truck3::NoodlePan},
    {4, 0, {420.0f, 226.0f}, OnSpot, {}, 2, "Tap on the Bowl", Truck3::NoodleBowl},
    {5, 0, {1025.0f, 292.0f}, OnSpot, {}, 1, "Tap on the tomato soup bowl", Truck3::SoupBowl},
    {6, 0, {773.0f, 221.0f}, OnSpot, {}, 1, "Tap on the vegies", Truck3::Vegetables},
    {7, 0, {744.0f, 323.0f}, OnSpot, {}, 1, "Tap on the cheese", Truck3::NoodleCheese},
};
constexpr TutorialStep kPastaSteps[] = {
    {1, 0, {866.0f, 87.0f}, OnSpot, {}, 1, "Tap on the pasta", Truck3::PastaSupply},
    {2, 0, {920.0f, 232.0f}, None, {}, 1, "Wait while your pasta is processing", TouchCode::Wait},
    {3, 0, {920.0f, 232.0f}, OnSpot, {}, 1, "Tap on the pasta pan", Truck3::PastaPan},
    {4, 0, {580.0f, 231.0f}, OnSpot, {}, 1, "Tap on the Bowl", Truck3::PastaBowl},
    {5, 0, {362.0f, 80.0f}, OnSpot, {}, 1, "Tap on the red sauce bowl", Truck3::RedSauce},
    {6, 0, {501.0f, 77.0f}, OnSpot, {}, 1, "Tap on the white sauce bowl", Truck3::WhiteSauce},
    {7, 0, {634.0f, 62.0f}, OnSpot, {}, 1, "Tap on the cheese", Truck3::PastaCheese},
};
constexpr TutorialStep kCustardSteps[] = {
    {1, 0, {36.0f, 403.0f}, OnSpot, {}, 2, "Tap on the custord maker", Truck3::CustardMaker},
    {2, 0, {36.0f, 403.0f}, None, {}, 2, "Wait while your custord is processing", TouchCode::Wait},
    {3, 0, {-50.0f, 283.0f}, OnSpot, {}, 2, "Tap on the custord bowl", Truck3::CustardBowl},
};
constexpr int kSoupLesson[] = {61};
constexpr int kNoodleLessons[] = {68, 75};
constexpr int kPastaLessons[] = {64, 72, 83, 88};
constexpr int kCustardLesson[] = {78};
constexpr TutorialScript kScripts[] = {
    {kSoupLesson, kNoodleSteps, Truck3::SoupBowl},
    {kNoodleLessons, kNoodleSteps, Truck3::NoodleBowl},
    {kPastaLessons, kPastaSteps, Truck3::PastaBowl},
    {kCustardLesson, kCustardSteps, Truck3::CustardBowl},
};

// Whether the level's tutorial runs on these steps.
bool Teaches(int level, const TutorialStep* steps) {
    const TutorialScript* script = FindScript(kScripts, level);
    return script != nullptr && script->steps.data() == steps;
}

bool Noodles(int level) {
    return Teaches(level, kNoodleSteps);
}

bool Pastas(int level) {
    return Teaches(level, kPastaSteps);
}

// The step a lesson goes on with once a pan's food reached its bowl, and after a red sauce (any
// other topping leads to step 4); 0: none.
struct Lesson {
    int level;
    int afterPan;
    int afterRedSauce;
};
constexpr Lesson kLessons[] = {
    {61, 4, 4}, {64, 4, 4}, {68, 6, 4}, {72, 5, 4}, {75, 7, 4}, {78, 0, 4}, {83, 6, 4}, {88, 5, 7},
};

const Lesson* LessonOf(int level) {
    for (const Lesson& lesson : kLessons) {
        if (lesson.level == level) return &lesson;
    }
    return nullptr;
}

// The custard maker stands from this level on.
constexpr int kCustardFromLevel = 78;

const BatchMachineSettings kSoupMaker = {
    "T3_SoupFood.png", {1038.0f, 388.0f}, "T3_SoupSpn.png",
    {102.0f, 168.0f},  {30.0f, -17.0f},   {4.0f, 137.0f},
    "T3_SoupBwlE.png", "T3_SoupBwl.png",  {{{1027.0f, 276.0f}, {1109.0f, 248.0f}, {1044.0f, 197.0f}}},
    "JuiceReady.mp3"};
const BatchMachineSettings kCustardMaker = {"T3_CustFood.png",
                                            {24.0f, 377.0f},
                                            "T3_CustFSpn.png",
                                            {86.0f, 142.0f},
                                            {30.0f, -20.0f},
                                            {22.0f, 150.0f},
                                            "T3_CustBowl1.png",
                                            "T3_CustBowl2.png",
                                            {{{-55.0f, 269.0f}, {56.0f, 258.0f}, {-5.0f, 211.0f}}},
                                            ""};

} // namespace

// ---- Build --------------------------------------------------------------------------------------------

void Truck3::BuildStations() {
    bowlCount = StationCount(5);
    lines[Noodle].kind = Noodle;
    lines[Noodle].unlocked = level >= kLines[Noodle].fromLevel;
    lines[Noodle].panCount = StationCount(1);
    lines[PastaLine].kind = PastaLine;
    lines[PastaLine].unlocked = level >= kLines[PastaLine].fromLevel;
    lines[PastaLine].panCount = StationCount(2);
    custardUnlocked = level >= kCustardFromLevel;

    for (const char* table : {"T3_TableL.png", "T3_TableC.png", "T3_TableR.png", "T3_TableU.png"})
        Gen.GetSprite(this, 1.0f, table, Vec2(512.0f, 384.0f), 5);
    Gen.GetSprite(this, 1.0f, "T3_TableNoodle.png", Vec2(155.0f, 107.0f), 5);
    Gen.GetSprite(this, 1.0f, "T3_TablePasta.png",
                  lines[PastaLine].unlocked ? Vec2(848.0f, 107.0f) : ParkPosition, 5);

    BuildLine(Noodle);
    BuildLine(PastaLine);
    BuildToppings();

    dustbin = Gen.GetSprite(this, 1.0f, "T3_Dustbin.png", Vec2(1077.0f, 7.0f), 5);
    dustbinLid = Gen.GetSprite(dustbin, 1.0f, "T3_DustbinO.png", dustbin->getCenter());
    for (int l : {Noodle, PastaLine}) {
        OnDustbin(kLines[l].burntKind, [this, l](int pan) { return ThrowBurntPan(l, pan); });
        OnDustbin(kLines[l].bowlKind, [this, l](int bowl) { return ThrowBowl(l, bowl); });
    }

    soup.Build(this, kSoupMaker, StationCount(3), false);
    RegisterBowlTaps(soup, SoupBowlsTap, DishId::TomatoSoup, SoupBowl, &Truck3::TapSoupBowl);
    custard.Build(this, kCustardMaker, StationCount(4), !custardUnlocked);
    Stations(CustardMakerTap)
        .When([this] { return custardUnlocked; })
        .On({custard.machine},
            [this] {
                if (!CanTouch(CustardMaker)) return;
                PlaySound("BreadTap.mp3");
                CustordMaking();
                if (Teaches(level, kCustardSteps) && IS_HINT) Hint(0.0f, 2);
            })
        .Local()
        .When([this] { return custard.IsIdle() && IsCustBowlEmpty(); });
    Stations(CustardBowlsTap).When([this] { return custardUnlocked; });
    RegisterBowlTaps(custard, CustardBowlsTap, DishId::CustardApple, CustardBowl, &Truck3::TapCustardBowl);
    for (BatchMachine* machine : {&soup, &custard}) {
        for (Node* node : machine->Pausable()) RegisterPausable(node);
    }

    noSpaceSign = Gen.GetSprite(this, 1.0f, "Cmn_nospace.png", ParkPosition, 6);
    noSpaceSign->setVisible(false);
    blockSign = Gen.GetSprite(this, 1.0f, "Level_PlayPop_Block.png", ParkPosition, 6);
    blockSign->setVisible(false);

    hintPointer = Gen.GetSprite(this, 1.0f, "Indication.png", ParkPosition, 100);
    hintPointer->setAnchorPoint(Vec2(0.1f, 0.9f));
    hintPointer->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(0.2f))));

    SoupMaking();
}

void Truck3::RegisterBowlTaps(BatchMachine& machine, int order, int dish, int code,
                              void (Truck3::*tap)(int)) {
    for (int j = 1; j <= 3; ++j) {
        Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
        Stations(order)
            .On({bowl},
                [this, dish, code, tap, j] {
                    if (!TutorialServes(dish) || !CanTouch(code)) return taps::Result::Passed;
                    (this->*tap)(j);
                    return taps::Result::Taken;
                })
            .Local()
            .When([bowl] { return bowl->getTag() == PlateState::Full; });
    }
}

void Truck3::BuildLine(int l) {
    Line& line = lines[static_cast<std::size_t>(l)];
    const LineLayout& layout = kLines[l];
    const auto unlocked = [this, l] { return lines[static_cast<std::size_t>(l)].unlocked; };
    line.supply =
        Gen.GetSprite(this, 0.8f, "CMN_DmySquare.png", line.unlocked ? layout.supplyPos : ParkPosition, -100);
    Stations(l == Noodle ? NoodleSupplyTap : PastaSupplyTap)
        .When(unlocked)
        .On({line.supply},
            [this, l] {
                if (CanTouch(kLines[l].supplyCode)) TapSupply(l);
            })
        .Local();

    for (int i = 1; i <= 3; ++i) {
        Pan& pan = line.pans[static_cast<std::size_t>(i)];
        pan.node = Gen.GetSprite(this, layout.panScale, layout.panImage,
                                 line.unlocked ? layout.panPos[i] : ParkPosition, 5);
        pan.node->setTag(StationState::Idle);
        pan.node->setVisible(i <= line.panCount);
        const Vec2 c = pan.node->getCenter();
        if (l == Noodle) Gen.GetSprite(pan.node, 1.0f, "T3_NdlPanC.png", c);
        pan.waterBack = Gen.GetSprite(pan.node, 1.0f, layout.water, c, 0, 0);
        pan.food = Gen.GetSprite(pan.node, 1.0f, layout.rawFood, c);
        pan.food->setVisible(false);
        pan.cooked = Gen.GetSprite(pan.node, 1.0f, layout.cookedFood, c, 0, 0);
        pan.waterFront = Gen.GetSprite(pan.node, 1.0f, layout.frontWater, c, 0, 0);
        Gen.GetSprite(pan.node, 1.0f, layout.rim, c, 1);
        pan.steam = ParticleSystem::create("T2_TikkiPar.plist");
        pan.steam->setPosition(layout.emitterAt);
        pan.steam->stopSystem();
        pan.node->addChild(pan.steam, 1);
        pan.smoke = ParticleSystem::create(layout.smoke);
        pan.smoke->setPosition(layout.emitterAt);
        pan.smoke->stopSystem();
        pan.node->addChild(pan.smoke, 1);
        pan.dial.Build(pan.node, Vec2(5.0f, 100.0f), 5);
        for (Node* node : {static_cast<Node*>(pan.dial.back), static_cast<Node*>(pan.dial.timer),
                           static_cast<Node*>(pan.waterBack), static_cast<Node*>(pan.waterFront),
                           static_cast<Node*>(pan.cooked)})
            RegisterPausable(node);
        // The pan is hit on its food, through the world point of the layer point.
        Stations(l == Noodle ? NoodlePansTap : PastaPansTap)
            .When(unlocked)
            .On({pan.food}, [this, l, i] { return TapPan(l, i); })
            .When([this, l, i] { return i <= lines[static_cast<std::size_t>(l)].panCount; })
            .HitBy([this, l, i](const taps::Point& point) { return PanHit(l, i, point.local); });
    }

    for (int j = 1; j <= 3; ++j) {
        Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
        bowl.scale = kBowlScale[j];
        Gen.GetSprite(this, bowl.scale, "T3_BowlNpkn.png", layout.napkinPos[j], 5);
        bowl.node = Gen.GetSprite(this, bowl.scale, "T3_MainBowl.png",
                                  line.unlocked ? layout.bowlPos[j] : ParkPosition, 5);
        bowl.node->setTag(PlateState::Empty);
        bowl.node->setVisible(j <= bowlCount);
        bowl.food = Gen.GetSprite(bowl.node, 1.0f, layout.bowlFood, bowl.node->getCenter());
        bowl.food->setVisible(false);
        Stations(l == Noodle ? NoodleBowlsTap : PastaBowlsTap)
            .When(unlocked)
            .On({bowl.node}, [this, l, j] { return TapBowl(l, j); })
            .Local()
            .When([bowl = bowl.node] { return bowl->isVisible(); });
    }
}

void Truck3::BuildToppings() {
    for (int t = 0; t < ToppingCount; ++t) {
        const ToppingLayout& layout = kToppings[t];
        ToppingStation& topping = toppings[static_cast<std::size_t>(t)];
        topping.unlocked = level >= layout.fromLevel;
        topping.node =
            Gen.GetSprite(this, layout.scale, layout.image, topping.unlocked ? layout.pos : ParkPosition, 5);
        Stations(ToppingsTap)
            .On({topping.node},
                [this, t] {
                    // A tutorial step is not spent on a topping no bowl can take yet (its food still flying).
                    if (IS_HINT && ToppingTarget(t) == 0) return taps::Result::Passed;
                    if (!CanTouch(kToppings[t].code)) return taps::Result::Passed;
                    TapTopping(t);
                    return taps::Result::Taken;
                })
            .Local()
            .When([this, t] { return toppings[static_cast<std::size_t>(t)].unlocked; });
        const Vec2 c = topping.node->getCenter();
        char name[32];
        switch (t) {
        case Veg:
            for (int k = 1; k <= 7; ++k) {
                std::snprintf(name, sizeof name, "T3_Vegies%d.png", k);
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
            }
            break;
        case Cheese:
            Gen.GetSprite(topping.node, 1.0f, "T3_PltChs.png", Vec2(43.0f, 50.0f));
            for (const Vec2& at : kCheeseSlices)
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, "T3_PltChsSlc.png", at));
            break;
        case Red:
        case White: {
            Gen.GetSprite(topping.node, 1.0f, t == Red ? "T3_RS_BwlL.png" : "T3_WS_BwlL.png", c);
            Sprite* spoon =
                Gen.GetSprite(topping.node, 1.0f, t == Red ? "T3_RS_BwlS.png" : "T3_WS_BwlS.png", kSpoonRest);
            spoon->setRotation(-45.0f);
            topping.pieces.push_back(spoon);
            break;
        }
        default:
            for (int k = 1; k <= 4; ++k) {
                std::snprintf(name, sizeof name, "T3_PChsPltC%d.png", k);
                topping.pieces.push_back(Gen.GetSprite(topping.node, 1.0f, name, c));
            }
            break;
        }
    }
}

// ---- Lookups ------------------------------------------------------------------------------------------

int Truck3::CheckEmptyPan(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    if (!line.unlocked) return 0;
    return FirstTagged(line.pans, line.panCount, StationState::Idle);
}

int Truck3::CheckEmptyBowl(int l) const {
    const Line& line = lines[static_cast<std::size_t>(l)];
    if (!line.unlocked) return 0;
    return FirstTagged(line.bowls, bowlCount, PlateState::Empty);
}

float Truck3::GetNdlMakingTime() const {
    return ApplianceMakingTime(1);
}

float Truck3::GetPstMakingTime() const {
    return ApplianceMakingTime(2);
}

float Truck3::GetSoupMakingTime() const {
    return ApplianceMakingTime(3);
}

float Truck3::GetCstMakingTime() const {
    return ApplianceMakingTime(4);
}

const char* Truck3::BowlFoodImage(int dish) {
    switch (dish) {
    case DishId::Noodles:
        return "T3_BwlNdl1.png";
    case DishId::VegNoodles:
        return "T3_BwlNdl2.png";
    case DishId::CheeseNoodles:
        return "T3_BwlNdl3.png";
    case DishId::VegCheeseNoodles:
        return "T3_BwlNdl4.png";
    case DishId::Pasta:
        return "T3_BwlPst1.png";
    case DishId::RedSaucePasta:
        return "T3_BwlPst2.png";
    case DishId::WhiteSaucePasta:
        return "T3_BwlPst3.png";
    case DishId::RedSauceCheesePasta:
        return "T3_BwlPst4.png";
    case DishId::WhiteSauceCheesePasta:
        return "T3_BwlPst5.png";
    default:
        return "";
    }
}

int Truck3::ToppedDish(int topping, int dish) {
    if (topping < 0 || topping >= ToppingCount) return 0;
    for (const ToppingRule& rule : kToppings[topping].rules) {
        if (rule.from != 0 && rule.from == dish) return rule.to;
    }
    return 0;
}

int Truck3::ToppingTarget(int topping) const {
    if (topping < 0 || topping >= ToppingCount) return 0;
    const Line& line = lines[static_cast<std::size_t>(kToppings[topping].line)];
    // All three bowls are looked at: one above the count never leaves the empty state.
    for (int j = 1; j <= 3; ++j) {
        if (ToppedDish(topping, line.bowls[static_cast<std::size_t>(j)].node->getTag()) != 0) return j;
    }
    return 0;
}

// ---- Pans ---------------------------------------------------------------------------------------------

void Truck3::ProcessPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    pan.cookSoundId = PlaySoundHandle("T2_Tikki.mp3");
    pan.steam->resetSystem();
    pan.node->setTag(StationState::Cooking);
    pan.dial.SetRed(false);

    const Vec2 c = pan.node->getCenter();
    pan.food->stopAllActions();
    pan.food->setTexture(layout.rawFood);
    pan.food->setVisible(true);
    pan.food->setScale(1.0f);
    pan.food->setPosition(c + Vec2(0.0f, 30.0f));
    pan.food->runAction(Sequence::create(JumpBy::create(0.18f, Vec2(0.0f, -30.0f), 10.0f, 1),
                                         ScaleTo::create(0.1f, 0.8f, 1.2f),
                                         EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f)));
    pan.cooked->stopAllActions();
    pan.cooked->setOpacity(0);
    for (Sprite* water : {pan.waterBack, pan.waterFront}) {
        water->stopAllActions();
        water->setOpacity(0);
        water->runAction(FadeIn::create(0.18f));
    }

    pan.dial.PopIn(false);
    const float t = l == Noodle ? GetNdlMakingTime() : GetPstMakingTime();
    pan.dial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this, l, i, t] {
            Pan& p = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
            for (Sprite* water : {p.waterBack, p.waterFront}) {
                water->runAction(
                    Sequence::create(DelayTime::create(std::max(t - 2.0f, 0.0f)), FadeOut::create(2.0f)));
            }
            p.cooked->runAction(FadeIn::create(t));
            p.dial.timer->runAction(Sequence::create(
                ProgressFromTo::create(t, 100.0f, 0.0f), CallFunc::create([this, l, i] {
                    Pan& q = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                    q.dial.back->runAction(Sequence::create(
                        EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)), CallFunc::create([this, l, i] {
                            const LineLayout& lay = kLines[l];
                            Pan& r = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                            r.steam->stopSystem();
                            StopSound(r.cookSoundId);
                            r.cookSoundId = 0;
                            r.cooked->setOpacity(0);
                            r.food->setTexture(lay.cookedFood);
                            const bool taught = l == Noodle ? Noodles(level) : Pastas(level);
                            if (taught && IS_HINT) {
                                r.node->setTag(StationState::Ready);
                                Hint(0.0f, 3);
                            } else if (IS_NoBurn) {
                                r.node->setTag(StationState::Ready);
                            } else {
                                BurnPan(l, i);
                            }
                        })));
                })));
        })));
}

void Truck3::BurnPan(int l, int i) {
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    pan.node->setTag(StationState::Ready);
    pan.dial.SetRed(true);
    pan.dial.PopIn(false);
    pan.dial.timer->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this, l, i] {
            Pan& p = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
            p.dial.back->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f))));
            p.dial.timer->runAction(Sequence::create(
                ProgressFromTo::create(kBurnSeconds, 100.0f, 0.0f), CallFunc::create([this, l, i] {
                    Pan& q = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
                    q.dial.back->stopAllActions();
                    q.dial.back->runAction(
                        Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)),
                                         CallFunc::create([this, l, i] { AfterBurnPan(l, i); })));
                })));
        })));
}

void Truck3::AfterBurnPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    if (pan.node->getTag() != StationState::Ready) return;
    pan.smoke->resetSystem();
    PlaySound("T2_FoodBurn.mp3");
    pan.node->setTag(StationState::Burnt);
    pan.food->setTexture(layout.burntFood);
    pan.dial.Stop();
    if (NoBurntFood)
        RaiseFailurePanel(pan.node->getPosition(), layout.burnPanelRight, "No food should be burn");
}

void Truck3::PutOnBowl(int l, int i, int j) {
    const LineLayout& layout = kLines[l];
    Line& line = lines[static_cast<std::size_t>(l)];
    Pan& pan = line.pans[static_cast<std::size_t>(i)];
    Bowl& bowl = line.bowls[static_cast<std::size_t>(j)];
    pan.food->setVisible(false);
    bowl.node->setTag(PlateState::Incoming);
    pan.dial.Leave();

    Sprite* copy = Gen.GetSprite(this, 1.0f, layout.cookedFood, ToLayer(pan.food, pan.food->getCenter()), 6);
    copy->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.3f, bowl.node->getPosition(), 120.0f, 1), ScaleTo::create(0.3f, 1.0f)),
        DelayTime::create(0.05f), CallFunc::create([this, l, i, j] {
            const LineLayout& lay = kLines[l];
            Line& ln = lines[static_cast<std::size_t>(l)];
            ln.pans[static_cast<std::size_t>(i)].node->setTag(StationState::Idle);
            Bowl& b = ln.bowls[static_cast<std::size_t>(j)];
            b.node->setTag(lay.plainDish);
            b.food->setTexture(lay.bowlFood);
            b.food->setVisible(true);
            b.node->stopAllActions();
            b.node->setScale(b.scale);
            b.node->runAction(Sequence::create(ScaleTo::create(0.1f, b.scale - 0.2f, b.scale + 0.2f),
                                               EaseElasticOut::create(ScaleTo::create(0.2f, b.scale), 0.3f)));
        }),
        RemoveSelf::create()));
}

void Truck3::EmptyBurntStations() {
    for (Line& line : lines) {
        for (int i = 1; i <= line.panCount; ++i) {
            Pan& pan = line.pans[static_cast<std::size_t>(i)];
            if (pan.node->getTag() != StationState::Burnt) continue;
            pan.node->stopAllActions();
            pan.dial.Stop();
            pan.node->setTag(StationState::Idle);
            pan.food->setVisible(false);
            pan.smoke->stopSystem();
        }
    }
}

// ---- Toppings -----------------------------------------------------------------------------------------

void Truck3::ApplyTopping(int t, int j) {
    const ToppingLayout& layout = kToppings[t];
    Bowl& bowl = lines[static_cast<std::size_t>(layout.line)].bowls[static_cast<std::size_t>(j)];
    const int next = ToppedDish(t, bowl.node->getTag());
    if (next == 0) return;
    bowl.node->setTag(next);
    bowl.food->setTexture(BowlFoodImage(next));
    bowl.food->stopAllActions();
    bowl.food->setScale(1.0f);
    bowl.food->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f, 1.2f),
                                          EaseElasticOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f)));

    ToppingStation& topping = toppings[static_cast<std::size_t>(t)];
    const Vec2 c = topping.node->getCenter();
    if (t == Red || t == White) {
        Sprite* spoon = topping.pieces.front();
        spoon->stopAllActions();
        spoon->setPosition(kSpoonRest);
        spoon->setRotation(-45.0f);
        spoon->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.15f, Vec2(10.0f, 10.0f)), RotateTo::create(0.15f, -60.0f)),
            Spawn::create(MoveBy::create(0.15f, Vec2(-10.0f, -10.0f)), RotateTo::create(0.15f, -45.0f))));
        return;
    }
    for (std::size_t k = 0; k < topping.pieces.size(); ++k) {
        Sprite* piece = topping.pieces[k];
        piece->stopAllActions();
        piece->setPosition(t == Cheese ? kCheeseSlices[k] : c);
        const float wait =
            t == Cheese ? 0.1f + 0.05f * static_cast<float>(k) : 0.05f * static_cast<float>(k + 1);
        piece->runAction(Sequence::create(DelayTime::create(wait), JumpBy::create(0.2f, Vec2(), 8.0f, 1)));
    }
}

// ---- Machines -----------------------------------------------------------------------------------------

void Truck3::SoupMaking() {
    soup.Start([this] { return GetSoupMakingTime(); });
}

void Truck3::CustordMaking() {
    custard.Start([this] { return GetCstMakingTime(); },
                  [this] {
                      if (Teaches(level, kCustardSteps) && IS_HINT) Hint(0.0f, 3);
                  });
}

void Truck3::GiveMachineCustomer(BatchMachine& machine, int j, int serial) {
    const bool isSoup = &machine == &soup;
    Storage::AddTotalAchivement(isSoup ? 2 : 4);
    Sprite* bowl = machine.containers[static_cast<std::size_t>(j)];
    const Vec2 from = bowl->getPosition();
    machine.Take(j);
    Sprite* copy = Gen.GetSprite(this, 0.9f, machine.settings.fullImage, from, 6);
    HandOver(copy, serial, isSoup ? DishId::TomatoSoup : DishId::CustardApple, 0.7f,
             [this, &machine, j, isSoup] {
                 machine.Return(j);
                 if (isSoup && soup.IsIdle()) SoupMaking();
             });
}

void Truck3::GiveBowlCustomer(int l, int j, int serial) {
    const LineLayout& layout = kLines[l];
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
    Storage::AddTotalAchivement(layout.achievementRow);
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    bowl.node->setVisible(false);
    const int dish = bowl.node->getTag();
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    Gen.GetSprite(copy, 1.0f, BowlFoodImage(dish), copy->getCenter());
    HandOver(copy, serial, dish, 0.5f, [this, l, j] {
        Bowl& b = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
}

// ---- Dustbin ------------------------------------------------------------------------------------------

void Truck3::LidBlink() {
    dustbinLid->stopAllActions();
    dustbinLid->setVisible(false);
    dustbinLid->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
}

bool Truck3::ThrowBurntPan(int l, int index) {
    if (index < 1 || index > 3) return false;
    Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(index)];
    if (pan.node->getTag() != StationState::Burnt) return false;
    pan.food->setVisible(false);
    pan.smoke->stopSystem();
    Sprite* copy =
        Gen.GetSprite(this, 1.0f, kLines[l].burntFood, ToLayer(pan.food, pan.food->getCenter()), 6);
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 1.0f, [this, l, index] {
        LidBlink();
        lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(index)].node->setTag(
            StationState::Idle);
    });
    return true;
}

bool Truck3::ThrowBowl(int l, int index) {
    if (index < 1 || index > 3) return false;
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(index)];
    const int state = bowl.node->getTag();
    if (state == PlateState::Empty) return false;
    bowl.node->stopAllActions();
    bowl.node->setScale(bowl.scale);
    bowl.node->setVisible(false);
    Sprite* copy = Gen.GetSprite(this, 0.8f, "T3_MainBowl.png", bowl.node->getPosition(), 6);
    const char* food = BowlFoodImage(state);
    Gen.GetSprite(copy, 1.0f, food[0] != '\0' ? food : kLines[l].bowlFood, copy->getCenter());
    FlyToDustbin(copy, kDustbinTarget, 0.3f, 120.0f, 0.5f, [this, l, index] {
        LidBlink();
        Bowl& b = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(index)];
        b.node->setVisible(true);
        b.food->setVisible(false);
        b.node->setTag(PlateState::Empty);
    });
    return true;
}

// ---- Touch --------------------------------------------------------------------------------------------

bool Truck3::TutorialServes(int dish) const {
    // A tutorial step is not spent on a bowl that nobody waits for yet (the order still popping).
    return !IS_HINT || GetFoodCustomer(dish) != 0;
}

void Truck3::TapSupply(int l) {
    const LineLayout& layout = kLines[l];
    const int i = CheckEmptyPan(l);
    if (i == 0) {
        PlaySound("T2_wrongtap.mp3");
        noSpaceSign->setPosition(layout.noSpaceAt);
        ShowBriefly(noSpaceSign, 0.3f);
        return;
    }
    if (layout.supplyTapSound) PlaySound("BreadTap.mp3");
    ProcessPan(l, i);
    if (IS_HINT && (l == Noodle ? Noodles(level) : Pastas(level))) Hint(0.0f, 2);
}

taps::Result Truck3::TapPan(int l, int i) {
    const LineLayout& layout = kLines[l];
    if (!CanTouch(layout.panCode)) return taps::Result::Passed;
    const int state = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)].node->getTag();
    if (state == StationState::Burnt) {
        PlaySound("BreadTap.mp3");
        CheckDelete(layout.burntKind, i);
    } else if (state == StationState::Ready) {
        const int j = CheckEmptyBowl(l);
        if (j != 0) {
            PlaySound("BreadTap.mp3");
            PutOnBowl(l, i, j);
            if (IS_HINT) {
                const Lesson* lesson = LessonOf(level);
                if (lesson != nullptr && lesson->afterPan != 0) Hint(0.3f, lesson->afterPan);
            }
        }
    }
    return taps::Result::Taken;
}

bool Truck3::PanHit(int l, int i, const Vec2& p) const {
    const Pan& pan = lines[static_cast<std::size_t>(l)].pans[static_cast<std::size_t>(i)];
    return pan.food->isVisible() &&
           pan.food->getBoundingBox().containsPoint(pan.node->convertToNodeSpace(convertToWorldSpace(p)));
}

void Truck3::TapTopping(int t) {
    const ToppingLayout& layout = kToppings[t];
    const int j = ToppingTarget(t);
    if (j == 0) {
        PlaySound("T2_wrongtap.mp3");
        blockSign->setPosition(toppings[static_cast<std::size_t>(t)].node->getPosition());
        ShowBriefly(blockSign, 0.3f);
        return;
    }
    PlaySound(layout.sound);
    ApplyTopping(t, j);
    if (!IS_HINT) return;
    const Lesson* lesson = LessonOf(level);
    Hint(0.3f, t == Red && lesson != nullptr ? lesson->afterRedSauce : 4);
}

taps::Result Truck3::TapBowl(int l, int j) {
    const LineLayout& layout = kLines[l];
    Bowl& bowl = lines[static_cast<std::size_t>(l)].bowls[static_cast<std::size_t>(j)];
    // Nor on a bowl whose food has not landed or that nobody waits for yet.
    if (IS_HINT && GetFoodCustomer(bowl.node->getTag()) == 0) return taps::Result::Passed;
    if (!CanTouch(layout.bowlCode)) return taps::Result::Passed;
    PlaySound("ServePick.mp3");
    const int state = bowl.node->getTag();
    const int serial = GetFoodCustomer(state);
    if (serial != 0 && state > layout.plainDish - 1) {
        GiveBowlCustomer(l, j, serial);
    } else {
        PlaySound("T2_wrongtap.mp3");
        bowl.node->stopAllActions();
        bowl.node->setScale(bowl.scale);
        Wobble(bowl.node, bowl.scale - 0.1f, bowl.scale);
        if (state != PlateState::Empty) CheckDelete(layout.bowlKind, j);
    }
    return taps::Result::Taken;
}

void Truck3::TapSoupBowl(int j) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::TomatoSoup);
    if (serial != 0) {
        PlaySound("BreadTap.mp3");
        GiveSoupCustomer(j, serial);
    } else {
        PlaySound("T2_wrongtap.mp3");
        soup.Wobble(j);
    }
}

void Truck3::TapCustardBowl(int j) {
    PlaySound("ServePick.mp3");
    const int serial = GetFoodCustomer(DishId::CustardApple);
    if (serial != 0)
        GiveCustordCustomer(j, serial);
    else
        custard.Wobble(j);
}

// ---- Tutorials ----------------------------------------------------------------------------------------

int Truck3::TutorialLine() const {
    if (Noodles(level)) return Noodle;
    if (Pastas(level)) return PastaLine;
    return -1;
}

bool Truck3::StartTutorial() {
    if (!IsTutorialLevel()) return false;
    IS_HINT = true;
    CallCustomer();
    pendingSpawns = level == 61 ? 0 : 3;
    return true;
}

int Truck3::LastTutorialCode() const {
    const TutorialScript* script = ScriptOf(kScripts);
    return script != nullptr ? script->lastCode : 0;
}

void Truck3::Hint(float delay, int step) {
    After(delay, [this, step] { ShowIndication(step); });
}

void Truck3::ShowIndication(int step) {
    ShowScriptStep(kScripts, step);
}

void Truck3::ParkStepPointer() {
    hintPointer->setPosition(ParkPosition);
}

void Truck3::PlaceStepPointer(Vec2 at) {
    hintPointer->setPosition(at);
}
