// The double-tap dustbin: taps, their 0.3-s reset and the dustbin rows.
#include "kitchens/DoubleTapBin.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

using namespace engine;

void DoubleTapBin::OnDustbin(int kind, std::function<bool(int index)> thrown) {
    rows.push_back({kind, std::move(thrown)});
}

void DoubleTapBin::StopReset(Node* runner) {
    if (reset) runner->stopAction(reset);
    reset.reset();
}

bool DoubleTapBin::Tap(int kind, int index, Node* runner) {
    // A tap 0.3 s or more after the first one starts over, even in the frame the reset is due.
    const double now = Director::getInstance()->getTotalTime();
    if (tapCount == 1 && now - firstTapTime >= 0.3 - 1e-6) {
        StopReset(runner);
        tapCount = 0;
        tapIndex[1] = tapIndex[2] = 0;
    }
    if (kind == tapKind) {
        ++tapCount;
    } else {
        tapCount = 1;
        tapIndex[1] = tapIndex[2] = 0;
    }
    tapKind = kind;
    tapIndex[static_cast<std::size_t>(std::clamp(tapCount, 1, 2))] = index;

    if (tapCount >= 2) {
        StopReset(runner);
        tapCount = 0;
        const bool same = tapIndex[1] == tapIndex[2];
        tapKind = 0;
        tapIndex[1] = tapIndex[2] = 0;
        return same;
    }
    firstTapTime = now;
    if (reset) runner->stopAction(reset);
    reset = DelayedCall::create(0.3f, [this] {
        tapCount = 0;
        tapIndex[1] = tapIndex[2] = 0;
        reset.reset();
    });
    runner->runAction(reset);
    return false;
}

bool DoubleTapBin::Throw(int kind, int index) const {
    for (const Row& row : rows) {
        if (row.kind == kind) return row.thrown(index);
    }
    return false;
}
