// The minimal standard generator with its shuffle table; the state lives for the whole run.
#include "random.hpp"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t IA = 16807;
constexpr std::int32_t IM = 2147483647;
constexpr std::int32_t IQ = 127773;  // IM / IA
constexpr std::int32_t IR = 2836;    // IM mod IA
constexpr int NTAB = 32;
constexpr std::int32_t NDIV = 1 + (IM - 1) / NTAB;
constexpr double AM = 4.656612875245797e-10;  // 1 / IM
constexpr double RNMX = 0.9999999999999997;   // the largest deviate, below 1

// The shared state: the last shuffled output IY (0 before the first call) and the table.
std::int32_t IY = 0;
std::int32_t IV[NTAB] = {};

// One step of the minimal standard generator, without overflow of 32-bit integers.
void step(std::int32_t& idum) {
  const std::int32_t k = idum / IQ;
  idum = IA * (idum - k * IQ) - IR * k;
  if (idum < 0) idum += IM;
}

}  // namespace

double RAN1(int& IDUM) {
  std::int32_t idum = IDUM;
  if (idum <= 0 || IY == 0) {
    // -IDUM of the most negative integer does not exist; it seeds as the largest one.
    idum = idum == INT32_MIN ? INT32_MAX : std::max(-idum, std::int32_t{1});
    if (idum == IM) idum = 1;  // the modulus itself would give the fixed point 0
    for (int j = NTAB + 8; j >= 1; --j) {
      step(idum);
      if (j <= NTAB) IV[j - 1] = idum;
    }
    IY = IV[0];
  }
  step(idum);
  const int j = IY / NDIV;  // 0-based table position
  IY = IV[j];
  IV[j] = idum;
  IDUM = idum;
  return std::min(IY * AM, RNMX);
}
