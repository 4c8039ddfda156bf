// veskan's uniform random generator: xoshiro256** (Blackman and Vigna), its 256-bit state expanded
// from the seed array with splitmix64 so that nearby seeds give unrelated streams.
#include "random.hpp"

namespace veskan {

namespace {

std::array<int, random_seed_size> installed_seed{};
std::uint64_t state[4] = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL,
                          0x2545f4914f6cdd1dULL};

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t next() {
  const std::uint64_t result = rotl(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = rotl(state[3], 45);
  return result;
}

}  // namespace

void random_put_seed(const std::array<int, random_seed_size>& seed) {
  installed_seed = seed;
  std::uint64_t mix = 0;
  for (int i = 0; i < random_seed_size; ++i)
    mix = mix * 0x100000001b3ULL ^ static_cast<std::uint32_t>(seed[i]);
  for (auto& word : state) word = splitmix64(mix);
}

std::array<int, random_seed_size> random_get_seed() { return installed_seed; }

void init_random_seed(int v) {
  std::array<int, random_seed_size> seed{};
  // Formed in unsigned arithmetic: a seed near the largest integer wraps instead of overflowing.
  for (int i = 0; i < random_seed_size; ++i)
    seed[i] = static_cast<int>(static_cast<unsigned>(v) + 37u * static_cast<unsigned>(i));
  random_put_seed(seed);
}

double random_uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

float random_uniform_single() { return static_cast<float>(next() >> 40) * 0x1.0p-24f; }

}  // namespace veskan
