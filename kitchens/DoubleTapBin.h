#pragma once

// The double-tap dustbin: two taps on the same station of one kind within 0.3 s throw its food
// away through the dustbin row of the kind. The kitchen registers a row per station kind; the
// reset of a lone first tap runs on the kitchen's action runner (paused with the kitchen).
#include "engine/Forward.h"
#include "engine/core/Action.h"

#include <array>
#include <functional>
#include <vector>

class DoubleTapBin {
public:
    // `thrown` gets the station's index and says whether food went in.
    void OnDustbin(int kind, std::function<bool(int index)> thrown);
    // A tap on station `index` of `kind`: true when it is the second tap of a double tap on the same
    // station (the caller then throws), false otherwise. The reset of a first tap runs on `runner`.
    bool Tap(int kind, int index, engine::Node* runner);
    // Runs the row of `kind` on station `index`; true when food went into the dustbin.
    bool Throw(int kind, int index) const;

private:
    struct Row {
        int kind = 0;
        std::function<bool(int index)> thrown;
    };
    void StopReset(engine::Node* runner);

    std::vector<Row> rows;
    int tapKind = 0;
    int tapCount = 0;
    std::array<int, 3> tapIndex{};
    double firstTapTime = 0.0;
    engine::ActionPtr reset;
};
