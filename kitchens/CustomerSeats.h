#pragma once

// The four customer places and the character cycle: which places are taken, where each one stands,
// and the shuffled order of the eight characters the customers walk in as.
#include "engine/core/Types.h"

#include <array>

class CustomerSeats {
public:
    // Frees every place and shuffles the characters with the shared random generator.
    void Reset();
    // A free place 1..4 drawn uniformly; 0 when every place is taken.
    int FreePlace() const;
    void Take(int place);
    void Free(int place);
    // The character name of the next customer (the cycle wraps after the eighth).
    const char* NextCharacter();

    std::array<int, 9> characterOrder{}; // entries 1..8
    int characterCursor = 0;
    std::array<engine::Vec2, 5> placePosition{}; // entries 1..4
    std::array<bool, 5> placeTaken{};            // entries 1..4
};
