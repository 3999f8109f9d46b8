#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"

#include <functional>
#include <memory>

// A station dial: a radial timer on a back with a cap, green while cooking and red while a ready
// item waits to burn. Shared by the kitchens' cooking stations and batch machines.
struct StationDial {
    engine::Sprite* back = nullptr;
    engine::ProgressTimer* timer = nullptr;
    engine::Sprite* cap = nullptr;

    // Builds the three nodes on `parent` at `pos`, hidden at scale 0.
    void Build(engine::Node* parent, engine::Vec2 pos, int z);
    void SetRed(bool red);
    // Back-eased pop from scale 0 to 1 over 0.2 s; stays hidden (scale 0) when `hidden`.
    void PopIn(bool hidden);
    // Back-eased scale to 0 over 0.2 s, after stopping what runs.
    void Leave();
    void Stop();
    // The burn countdown of a ready item: red, popped in (hidden when `hidden`); after `delay` the
    // back pulses while the timer runs down from 100 over `seconds`; then `burnt` runs, once the back
    // has shrunk away when `shrink`. Answers the countdown running on the timer.
    std::shared_ptr<engine::Action> BurnCountdown(bool hidden, float delay, float seconds, bool shrink,
                                                  std::function<void()> burnt);
    void Pause();
    void Resume();
};
