#pragma once

#include "engine/Forward.h"

// One cook line of the burger kitchen: the tikki tray and its stoves, or the sausage tray and its
// pans. It builds the line, cooks (start, ready, burn countdown, after-burn), answers the tray and
// station taps, puts a cooked item on a plate, throws a burnt item away and clears the burnt
// stations. The stations themselves are the kitchen's (`stoves`, `pans`), where the tests read them.
class Truck2;

namespace truck2 {

class CookLine {
public:
    CookLine(Truck2& kitchen, bool hotdog) : k_(kitchen), hotdog_(hotdog) {}

    void Build();
    void Start(int station);
    void BurnCountdown(int station);
    void AfterBurn(int station);
    // The cooked item of the station jumps onto the plate, which then holds the bare dish.
    void ToPlate(int station, int plate);
    void TapTray();
    // False when the station holds nothing burnt.
    bool Throw(int station);
    void ClearBurnt();

private:
    void BuildStoves();
    void BuildPans();
    void BuildStove(int stove);
    void BuildPan(int pan, engine::Sprite* sausageStove);
    void Drop(int station);
    void Ready(int station);
    void TikkiToPlate(int stove, int plate);
    void SausageToPlate(int pan, int plate);
    void TapStation(int station);
    void Clear(int station);
    bool HoldsInTutorial() const;

    Truck2& k_;
    const bool hotdog_;
    engine::Sprite* tray_ = nullptr;      // the tikki tray or the sausage tray; its pieces hop on a tap
    engine::Sprite* stoveBase_ = nullptr; // the stoves' base (tikki line)
};

} // namespace truck2
