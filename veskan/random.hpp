// veskan's one uniform random generator (xoshiro256**, seeded through a four-element seed array).
// Every deviate of a run comes from it: single precision where an atom is chosen at random,
// double precision for the Metropolis test. Deviates lie in [0, 1).
#pragma once

#include <array>
#include <cstdint>

namespace veskan {

// Number of elements of the generator's seed array.
inline constexpr int random_seed_size = 4;

// Installs seed as the generator's seed array (the state follows from it deterministically).
void random_put_seed(const std::array<int, random_seed_size>& seed);
// The seed array last installed.
std::array<int, random_seed_size> random_get_seed();
// Element i (counted from 1) of the seed array := v + 37 (i - 1); installs it.
void init_random_seed(int v);
// A double deviate in [0, 1).
double random_uniform();
// A single-precision deviate in [0, 1).
float random_uniform_single();

}  // namespace veskan
