#pragma once

#include "engine/core/Types.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
} // namespace engine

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
    void Pause();
    void Resume();
};
