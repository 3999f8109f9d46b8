#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// The one random generator the game draws from. A 32-bit Mersenne Twister with an explicit seed;
// the mapping of its raw draws onto ranges is our own, so a seed gives the same values with any
// standard library.
//
// Tests can script values per range: after scriptInt(1, 4, {3, 2}) the next two draws of
// randomInt(1, 4) return 3 then 2, while draws of any other range go on as usual. A scripted
// value uses no raw draw.
class RandomGenerator {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    static RandomGenerator& getInstance();
    // Seed kDefaultSeed, no scripts.
    static void resetInstance();

    void seed(std::uint32_t value);

    // Uniform in the closed range [lo, hi] (the bounds are swapped when lo > hi).
    int randomInt(int lo, int hi);
    // Uniform in the half-open range [lo, hi) (swapped when lo > hi; lo when they are equal).
    double randomReal(double lo, double hi);
    float randomFloat(float lo, float hi) {
        return static_cast<float>(randomReal(static_cast<double>(lo), static_cast<double>(hi)));
    }

    // The next raw 32-bit draw.
    std::uint32_t nextRaw() { return engine_(); }

    // Values outside the range are clamped into it (with a log line).
    void scriptInt(int lo, int hi, const std::vector<int>& values);
    void scriptReal(double lo, double hi, const std::vector<double>& values);
    // Scripted values not yet drawn for that range.
    std::size_t scriptedIntsLeft(int lo, int hi) const;
    std::size_t scriptedRealsLeft(double lo, double hi) const;
    void clearScripts();

private:
    RandomGenerator() : engine_(kDefaultSeed) {}

    std::mt19937 engine_;
    std::map<std::pair<int, int>, std::deque<int>> intScripts_;
    std::map<std::pair<double, double>, std::deque<double>> realScripts_;
};

} // namespace engine
