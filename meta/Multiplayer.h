#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "foundation/TapRoutes.h"
#include "meta/CurrencyFlight.h"

#include <array>
#include <vector>

class Customer;

// The phases of the versus mode, chosen by MULTIPLAYER_NO when the scene is built.
enum class VersusPhase { OpponentSearch = 1, VersusRound = 2, VersusResults = 3 };

// The versus mode against a simulated opponent. One layer class builds one of three phases, each a
// new scene that replaces the previous one:
//
// - Opponent search (about 6.5 s): faces flash in the connect popup, then the opponent's character
//   MULT_RANDOMC_NO is drawn and the round follows (0.5-s fade).
// - Round: after a 3.8-s intro the player has 60 s to serve customers by tapping the table dishes
//   they ordered (VersusDish 1..10, laid out anew every 8 s on a table that grows from 4 to 10
//   dishes). A tap on a dish nobody waits for costs 2 s. MULT_DISH_NO counts dishes delivered and
//   MULT_CUSTOMER_NO is written with the customers served when the round ends; nothing counts after
//   that. The results follow without a fade.
// - Results: the opponent's numbers are drawn and both sides count up; the winner is decided by
//   customers alone, a tie going to the opponent. A win claims 5 diamonds, a loss retries; both go
//   to the level map.
//
// The back key does nothing in any phase. Public members are the state tests and the scripted
// player read.
class Multiplayer : public engine::Layer {
public:
    static constexpr float kSearchConnectAt = 5.5f; // the opponent is drawn
    static constexpr float kSearchEndAt = 6.5f;     // the round replaces the search
    static constexpr float kIntroSeconds = 3.8f;    // round build to the start of the clock
    static constexpr int kRoundSeconds = 60;
    static constexpr int kWrongTapSeconds = 2;
    static constexpr int kWinDiamonds = 5;
    static constexpr int kMaxDishes = 10;
    static constexpr int kCharacters = 8;
    static constexpr float kCountTick = 0.1f; // a count-up grows by 2 every tick
    static constexpr engine::Color3B WinColour{62, 251, 13};
    static constexpr engine::Color3B LoseColour{248, 38, 0};
    // Skeletons of characters 1..8 (entry 0 unused).
    static constexpr const char* CharacterName[kCharacters + 1] = {
        "",           "KPW_boy_1",  "KPW_boy_2",  "KPW_boy_3",  "KPW_boy_4",
        "KPW_girl_1", "KPW_girl_2", "KPW_girl_3", "KPW_girl_4",
    };

    // A new scene holding a new layer built for the current MULTIPLAYER_NO.
    static engine::Scene* createScene();
    // A new layer, built and auto-released; null when the build fails.
    static Multiplayer* create();

    const char* typeName() const override { return "Multiplayer"; }
    bool init() override;
    void update(float dt) override;

    // ---- Round -------------------------------------------------------------------------------
    // The table point of a slot 1..N at a stage 1..4 (two rows, columns 160 apart).
    static engine::Vec2 DishGridPoint(int stage, int slot);
    // The next table lay-out: one stage more (at most 4), a new slot permutation, the pop-in.
    void SetFoodPosition();
    // Draws dishSlot for dishes 1..dishCount.
    void RandomPos();
    // Calls one customer to a free place; nothing when every place is taken.
    void CallCustomer();
    // A free place 1..4 drawn uniformly among the free ones, 0 when there is none.
    int GetEmptyPlace();
    // The serial of the first customer (call order) who is ordering and still waits for the dish,
    // or 0.
    int GetFoodCustomer(int dish) const;
    // Delivers a table dish to the customer with the serial.
    void GiveFoodToCustomer(int dish, int serial);
    // The 1-s clock of the round.
    void Timer(float dt);
    // Ends the round (clock, wrong tap); only the first call acts.
    void EndRound();
    void OnComplete();

    // ---- Results -----------------------------------------------------------------------------
    // Decides winnerSide (a tie goes to the opponent) and starts the customer count-ups.
    void CountCustomers(int player, int opponent);
    // Draws the opponent's dishes and starts the dish count-ups.
    void CountDishes(int player);
    // Shows the winner and fades the button in.
    void OnFinal();

    // ---- Every phase -------------------------------------------------------------------------
    VersusPhase phase = VersusPhase::OpponentSearch;
    engine::Sprite* actionRunner = nullptr; // background; runs the phase's timelines
    bool touchLock = false;
    float popupScale = 1.0f;
    engine::Sprite* playerIcon = nullptr;
    engine::Sprite* opponentIcon = nullptr;
    std::array<int, kCharacters + 1> characterOrder{}; // a permutation of 1..8 at 1..8

    // ---- Search ------------------------------------------------------------------------------
    engine::Sprite* connectPopup = nullptr;
    engine::Sprite* connectTag = nullptr;
    engine::Sprite* connectText = nullptr;
    std::array<engine::Sprite*, 3> connectDots{};

    // ---- Round -------------------------------------------------------------------------------
    engine::Sprite* frontBoard = nullptr;
    std::array<engine::Sprite*, kMaxDishes> tableDishes{}; // the sprite of dish d is entry d - 1
    int tableStage = 0;
    int dishCount = 0;
    std::array<int, kMaxDishes + 1> dishSlot{}; // slot of dish d at index d
    bool tapsOn = false;
    bool roundOver = false;
    std::vector<Customer*> customers; // every customer called, in call order; children of the layer
    int calledCount = 0;
    int characterCursor = 0;
    std::array<bool, 5> placeTaken{}; // places 1..4
    int served = 0;
    int timeLeft = kRoundSeconds;
    engine::Sprite* timerPanel = nullptr;
    engine::Label* roundTimeLabel = nullptr;
    engine::Label* servedLabel = nullptr;
    engine::Sprite* timeUpSign = nullptr;
    engine::Sprite* roundDim = nullptr;
    engine::Sprite* vsIcon = nullptr;
    engine::Sprite* playerTrail = nullptr;
    engine::Sprite* opponentTrail = nullptr;

    // ---- Results -----------------------------------------------------------------------------
    engine::Sprite* banner = nullptr;
    std::array<engine::Sprite*, 3> resultStars{};
    std::array<engine::Sprite*, 2> winnerRays{};    // player, opponent
    std::array<engine::Sprite*, 2> resultTexts{};   // player, opponent
    std::array<engine::Label*, 2> customerLabels{}; // player, opponent
    std::array<engine::Label*, 2> dishLabels{};     // player, opponent
    engine::Sprite* resultButton = nullptr;
    engine::Sprite* coinPanel = nullptr;
    engine::Sprite* diamondPanel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* diamondLabel = nullptr;
    int opponentCustomers = 0;
    int opponentDishes = 0;
    int winnerSide = 0;               // 1 the player won, 2 the opponent
    std::array<int, 4> countValues{}; // shown by customerLabels[0..1], dishLabels[0..1]
    int progressSound = 0;
    bool claimed = false;

private:
    // Where a touch lands: the round's table dishes (only while the round takes taps), or the
    // results' button.
    enum TouchRoute : int { RoundRoute, ResultsRoute };

    void InstallInput();
    bool OnTouchBegan(engine::Touch& touch);
    void DrawCharacterOrder();

    void BuildSearch();
    void StartSearch();
    void FlashFace();
    void ConnectOpponent();

    void BuildRound();
    void StartIntro();
    void StartRound();
    void TapDish(engine::Sprite* dish);
    void WrongTap();
    void FlyDish(int dish, Customer* customer, int slot);

    void BuildResults();
    void StartResults();
    void PopStar(int index, float delay);
    void PulseStars();
    // Count-ups of a label pair (0 customers, 1 dishes) toward the player's and opponent's values.
    void StartCountPair(int pair, int player, int opponent);
    void CountTick(int pair, int side, int target);
    void CountLabelDone(int pair);
    void PressResult();

    std::array<int, 2> pairPending_{}; // labels of each pair still counting
    CounterPanels panels_;
    taps::Table touches{this};
};
