#pragma once

#include "engine/Forward.h"
#include "engine/core/Types.h"
#include "kitchens/StationDial.h"

#include <array>
#include <functional>

// A machine that makes one batch at a time and, when the batch is done, fills every empty shown
// container of its kind at once (soup, custard). Its node tag is its state: 0 idle, 11 making.
// A spoon stirs while it makes; the station dial runs down over the making time.
struct BatchMachineSettings {
    const char* machineImage = "";
    engine::Vec2 machinePos;
    const char* spoonImage = "";
    engine::Vec2 spoonRest;
    // The stir: by (x, y), (-x, y), (-x, -y), (x, -y), 0.5 s each, for ever.
    engine::Vec2 stir;
    engine::Vec2 dialPos;
    const char* emptyImage = "";
    const char* fullImage = "";
    std::array<engine::Vec2, 3> containerPos{};
    // Played when a batch fills its containers ("" for none).
    const char* readySound = "";
};

class BatchMachine {
public:
    // Builds the machine and its three containers on `parent` (z 5). Containers 1..count are shown;
    // with `parked` the machine and the containers stand at ParkPosition.
    void Build(engine::Node* parent, const BatchMachineSettings& settings, int count, bool parked);

    bool IsIdle() const;
    // Some shown container is empty.
    bool HasEmptyContainer() const;
    // Starts a batch: `makingTime` is asked when the dial starts; `done` runs when the batch ends,
    // right before the containers are filled.
    void Start(std::function<float()> makingTime, std::function<void()> done = {});
    // Every shown empty container becomes full and pops; returns how many.
    int Fill();
    // The first of containers 1..3 holding the point (in the parent's space) that is full; 0 none.
    int FullContainerAt(const engine::Vec2& p) const;
    // Container i leaves toward a customer (hidden, 23) and comes back empty.
    void Take(int i);
    void Return(int i);
    // Stopped, back at 1, squashed and elastic back (a dish nobody wants).
    void Wobble(int i);

    // The nodes the kitchen pauses with itself.
    std::array<engine::Node*, 3> Pausable() const;

    engine::Sprite* machine = nullptr; // tag: 0 idle, 11 making
    engine::Sprite* spoon = nullptr;
    StationDial dial;
    std::array<engine::Sprite*, 4> containers{}; // entries 1..3; tag: PlateState
    int count = 1;
    BatchMachineSettings settings;
};
