// Spherical Bessel functions far below their order, where the unnormalised recurrence of the
// Bessel routine overflows: every value must be finite and match the leading power-series term.
#include <gtest/gtest.h>

#include <cmath>

#include "bessel.hpp"

using namespace veskan;

TEST(SphericalBessel, SmallArgumentsAtHighOrderStayFinite) {
  for (double x : {1e-3, 1e-5, 1e-7, 1e-10, 1e-13, 1e-15, 3e-16}) {
    double log_double_factorial = 0.0;  // ln (2l+1)!!
    for (int l = 0; l <= 50; ++l) {
      if (l > 0) log_double_factorial += std::log(2.0 * l + 1.0);
      const double j = spherical_bessel_j(l, x);
      ASSERT_TRUE(std::isfinite(j)) << l << ' ' << x;
      // j_l(x) = x^l / (2l+1)!! (1 - x^2 / (2 (2l+3)) + ...); here x^2 is below 1e-6.
      const double log_expected = l * std::log(x) - log_double_factorial;
      if (log_expected < -700.0)
        EXPECT_LE(std::fabs(j), 1e-300) << l << ' ' << x;
      else
        EXPECT_NEAR(j / std::exp(log_expected), 1.0, 1e-6) << l << ' ' << x;
    }
  }
}

// The argument limit that bounds the dummy-atom radius must lie inside the range the routine
// serves: every order up to 50 converges there and agrees with the large-argument form.
TEST(SphericalBessel, ArgumentLimitIsServedByEveryOrder) {
  const double x = bessel_argument_limit;
  for (int l = 0; l <= 50; ++l) {
    const double expected = std::sin(x - l * 3.141592653589793 / 2.0) / x;
    // The next term of the expansion is of relative size l(l+1)/(2x), below 0.14 here.
    EXPECT_NEAR(spherical_bessel_j(l, x), expected, 0.14 / x + 1e-9) << l;
  }
}
