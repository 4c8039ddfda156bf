// The amplitude algebra allocates nothing once its working storage has the caller's shape: every
// allocation of this test program is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "../../libscat/tests/point_amplitudes.hpp"
#include "almmove.hpp"
#include "almsym.hpp"
#include "almrot.hpp"
#include "almshift.hpp"
#include "amplitudes.hpp"
#include "factorials.hpp"

namespace {
// Number of calls of the replaced global operator new in this program; it only ever grows, and the
// test compares two readings of it.
long allocations = 0;
}

// Every allocation made through new, including those of the standard containers, passes here and
// is counted; a request of zero bytes asks malloc for one so that a usable pointer comes back, and
// a failed malloc throws as the standard operator does.
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Both forms of delete release with free, matching the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace testing_points;

// Each shape runs one round so the working storage can grow to it, then five more rounds with
// changed angles, shifts and displacements must leave the count as it was, so every move, sum and
// overlap reuses that storage.
TEST(SteadyState, RepeatedMovesAndSumsAllocateNothing) {
  CFACT();
  struct Shape { int lm, ns; };
  // The shapes differ in both LM and NS, so storage sized for one shape is not big enough for the
  // next.
  for (const Shape& shape : {Shape{14, 61}, Shape{20, 41}, Shape{6, 256}}) {
    const int lm = shape.lm, ns = shape.ns;
    const std::vector<double> s = s_grid(ns, 0.005, 0.3);
    // One flag for every possible entry, all set, so each move treats every entry.
    const std::vector<int> sel(max_amplitude_entries, 1);
    const AmplitudeArray a = point_amplitudes(random_points(5, 10.0, 7), lm, s);
    AmplitudeArray out(lm, ns), shifted(lm, ns);
    std::vector<double> ai(ns), ac(ns);
    const auto round = [&](double step) {
      const double v[3] = {10.0 + step, -5.0, 12.0 - step};
      double t = 0.7, p = 1.3, psi = 0.05 + step;
      MUTALM(a, lm, sel, s.data(), ns, 0.4 + step, 1.1, 2.9, v, out);
      MUTALM3(a, lm, sel, s.data(), ns, 0.4, 1.1 + step, 2.9, t, p, psi, v, out);
      ROTALM(a, lm, ns, step, 1.0 - step, 2.0, out);
      ALMICO(out, lm, ns);
      ALMCUB("P432", out, lm, ns);
      ALMSHZ(a, lm, sel, ns, shifted, lm);
      INTSUM(out, 0, lm, ns, ai.data());
      CROSS(out, shifted, 0, lm, ns, ac.data());
    };
    round(0.0);  // brings the working storage to this shape
    // Read after the first round and after the setup vectors and arrays, so only the later rounds
    // are judged.
    const long before = allocations;
    for (int i = 1; i <= 5; ++i) round(0.01 * i);
    EXPECT_EQ(allocations, before) << "lm " << lm << " ns " << ns;
  }
}
