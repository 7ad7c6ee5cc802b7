#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers, from one seedable generator so that a seed reproduces a run.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Integer from a to b, both included (the game's "from a to b").
    static int RangeInclusive(int a, int b);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

// Classic 2D gradient noise in [0, 1].
float PerlinNoise(float x, float y);

}  // namespace engine
