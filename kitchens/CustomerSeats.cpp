// The customer places and the character cycle.
#include "kitchens/CustomerSeats.h"

#include "engine/services/RandomGenerator.h"
#include "foundation/Customer.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Entry 0 is a filler, since characterOrder holds numbers 1..8 that index this table directly.
constexpr const char* kCharacterName[9] = {"",           "KPW_boy_1",  "KPW_boy_2",  "KPW_boy_3", "KPW_boy_4",
                                           "KPW_girl_1", "KPW_girl_2", "KPW_girl_3", "KPW_girl_4"};

} // namespace

void CustomerSeats::Reset() {
    for (int place = 1; place <= CustomerPlace::Count; ++place) {
        placePosition[static_cast<std::size_t>(place)] = CustomerPlace::Position(place);
        placeTaken[static_cast<std::size_t>(place)] = false;
    }
    RandomGenerator& random = RandomGenerator::getInstance();
    // Shuffles by redrawing: entry i is drawn again until it differs from entries 1 to i - 1. For
    // i = 1 the searched range is empty, so the first draw stands.
    for (int i = 1; i <= 8; ++i) {
        int drawn = 0;
        do {
            drawn = random.randomInt(1, 8);
        } while (std::find(characterOrder.begin() + 1, characterOrder.begin() + i, drawn) !=
                 characterOrder.begin() + i);
        characterOrder[static_cast<std::size_t>(i)] = drawn;
    }
}

int CustomerSeats::FreePlace() const {
    std::vector<int> free;
    for (int place = 1; place <= CustomerPlace::Count; ++place) {
        if (!placeTaken[static_cast<std::size_t>(place)]) free.push_back(place);
    }
    if (free.empty()) return 0;
    // The draw is over the list of free places, not over place numbers. With places 2 and 4 free,
    // a pick of 2 reads free[1] and returns place 4.
    const int pick = RandomGenerator::getInstance().randomInt(1, static_cast<int>(free.size()));
    return free[static_cast<std::size_t>(pick - 1)];
}

void CustomerSeats::Take(int place) {
    placeTaken[static_cast<std::size_t>(place)] = true;
}

void CustomerSeats::Free(int place) {
    placeTaken[static_cast<std::size_t>(std::clamp(place, 1, 4))] = false;
}

const char* CustomerSeats::NextCharacter() {
    // The cursor moves before it is read, so the first call uses entry 1, and after entry 8 it
    // reaches 9 and wraps to 1, skipping the unused entry 0.
    if (++characterCursor >= 9) characterCursor = 1;
    return kCharacterName[characterOrder[static_cast<std::size_t>(characterCursor)]];
}
