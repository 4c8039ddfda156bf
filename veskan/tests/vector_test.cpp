// Vectors, spherical coordinates, scalar helpers, the random generator and the factorial table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "factorial.hpp"
#include "numeric.hpp"
#include "random.hpp"
#include "stop_capture.hpp"
#include "vector.hpp"

using namespace veskan;

TEST(Vector, NewClearsOnlyComponentsBelowThreshold) {
  const vector v = vector_new(1e-8, -1e-7, 2e-7);
  EXPECT_EQ(v.x, 0.0);
  EXPECT_EQ(v.y, 0.0);
  EXPECT_EQ(v.z, 2e-7);
  const vector t = vector_new(zeroing_threshold, -zeroing_threshold, 0.0);
  EXPECT_EQ(t.x, zeroing_threshold);  // strictly below clears; the threshold itself stays
  EXPECT_EQ(t.y, -zeroing_threshold);
  // Arithmetic does not clear: a tiny difference survives.
  EXPECT_EQ(vector_subtract(vector_new(1.0, 0, 0), vector_new(1.0 - 1e-12, 0, 0)).x,
            1.0 - (1.0 - 1e-12));
}

TEST(Vector, Arithmetic) {
  const vector a{1, 2, 3}, b{-4, 0.5, 6};
  const vector s = vector_add(a, b), d = vector_subtract(a, b);
  EXPECT_EQ(s.x, -3);
  EXPECT_EQ(s.y, 2.5);
  EXPECT_EQ(d.z, -3);
  EXPECT_EQ(vector_divide_int(a, 2).y, 1.0);
  EXPECT_EQ(vector_divide_real(a, 0.5).z, 6.0);
  EXPECT_EQ(vector_times_int(3, a).x, 3.0);
  EXPECT_EQ(vector_times_real(-2.0, a).z, -6.0);
  EXPECT_DOUBLE_EQ(vector_distance(a, b), std::sqrt(25.0 + 2.25 + 9.0));
  EXPECT_EQ(vector_distance(vector_zero(), vector{3, 4, 0}), 5.0);
}

TEST(Spherical, AxesAndSigns) {
  struct Case {
    vector p;
    double r, theta, phi;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {{-2, 0, 0}, 2, pi / 2, pi},  // +0 in y: phi is pi, not -pi
      {{0, 0, 3}, 3, 0, 0},
      {{0, 0, -3}, 3, pi, 0},
      {{0, 0, 0}, 0, 0, 0},
      {{1, 1, std::sqrt(2.0)}, 2, pi / 4, pi / 4},
      {{0, -1, 0}, 1, pi / 2, -pi / 2},
      {{-0.0, -0.0, -0.0}, 0, 0, 0},  // the origin whatever the signs of its zeros
  };
  for (const Case& c : cases) {
    const spherical_coordinates s = spherical_from_cartesian(c.p);
    EXPECT_DOUBLE_EQ(s.r, c.r);
    EXPECT_DOUBLE_EQ(s.theta, c.theta);
    EXPECT_DOUBLE_EQ(s.phi, c.phi);
  }
  // A tiny azimuth from a point just off the x axis is cleared to exactly 0.
  EXPECT_EQ(spherical_from_cartesian({1, 1e-9, 0}).phi, 0.0);
  const spherical_coordinates n = spherical_new(1e-9, 1e-9, -1e-9);
  EXPECT_EQ(n.r, 1e-9);
  EXPECT_EQ(n.theta, 0.0);
  EXPECT_EQ(n.phi, 0.0);
}

TEST(Numeric, SincBranches) {
  EXPECT_EQ(sinc(0.0), 1.0);
  const double small[] = {0.01, -1.0, -0.3};
  for (double x : small) EXPECT_EQ(sinc(x), 1 - x * x / 6 + x * x * x * x / 120) << x;
  EXPECT_EQ(sinc(2.0), std::sin(2.0) / 2.0);
  EXPECT_EQ(sinc(0.0100001), std::sin(0.0100001) / 0.0100001);
}

TEST(Numeric, TrapezoidUnevenSpacing) {
  const double x[] = {0.0, 1.0, 3.0}, y[] = {0.0, 1.0, 3.0};
  EXPECT_EQ(trapezoid(1, x, y), 0.0);
  EXPECT_EQ(trapezoid(0, x, y), 0.0);
  EXPECT_DOUBLE_EQ(trapezoid(3, x, y), 4.5);  // exact for a straight line
}

TEST(Numeric, MeanAndSampleStddevWithStride) {
  std::vector<double> same(1000, 3.25);
  EXPECT_EQ(util_stddev(same.data(), 1000), 0.0);
  // Values 1, 2, 3, 4 at every second place; the others must not be read.
  const double strided[] = {1, 99, 2, 99, 3, 99, 4};
  EXPECT_DOUBLE_EQ(util_mean(strided, 4, 2), 2.5);
  EXPECT_DOUBLE_EQ(util_stddev(strided, 4, 2), std::sqrt(5.0 / 3.0));  // divisor n - 1
}

TEST(Random, SeedArrayAndRange) {
  init_random_seed(100);
  const auto seed = random_get_seed();
  ASSERT_EQ(random_seed_size, 4);
  EXPECT_EQ(seed[0], 100);
  EXPECT_EQ(seed[1], 137);
  EXPECT_EQ(seed[2], 174);
  EXPECT_EQ(seed[3], 211);
  std::vector<double> first;
  double sum = 0.0;
  for (int i = 0; i < 10000; ++i) {
    const double u = random_uniform();
    const float f = random_uniform_single();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    sum += u;
    if (i < 5) first.push_back(u);
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  init_random_seed(100);  // the same seed repeats the stream
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(random_uniform(), first[i]);
    random_uniform_single();
  }
  init_random_seed(101);
  EXPECT_NE(random_uniform(), first[0]);
  // The largest seed the dialogue accepts: the later elements wrap around, defined and distinct.
  init_random_seed(2147483647);
  EXPECT_EQ(random_get_seed()[0], 2147483647);
  EXPECT_EQ(random_get_seed()[1], -2147483648 + 36);
  EXPECT_EQ(random_get_seed()[3], -2147483648 + 110);
}

TEST(Factorial, Columns) {
  factorial_tables();
  EXPECT_EQ(factorials.factorial[0], 1.0);
  EXPECT_EQ(factorials.factorial[10], 3628800.0);
  EXPECT_NEAR(factorials.factorial[105] / std::exp(std::lgamma(106.0)), 1.0, 1e-12);
  EXPECT_EQ(factorials.double_factorial[3], 105.0);
  EXPECT_EQ(factorials.log_factorial[0], 0.0);
  EXPECT_NEAR(factorials.log_factorial[105], std::lgamma(106.0), 1e-11);
  EXPECT_EQ(factorials.i_power[1], std::complex<double>(0, 1));
  EXPECT_EQ(factorials.i_power[2].real(), -1.0);
  EXPECT_EQ(factorials.i_power[40].real(), 1.0);
  EXPECT_EQ(factorials.i_power[39].imag(), -1.0);
}

TEST(Numeric, EigenSymmetricKeepsMatrixAndSortsByMagnitude) {
  // Eigenvalues 4, -3 (for [[0.5, 3.5], [3.5, 0.5]]) and 1 on the last axis.
  const double a[9] = {0.5, 3.5, 0, 3.5, 0.5, 0, 0, 0, 1};
  std::vector<double> e(3);
  util_eigen_symmetric(a, 3, 3, e);
  EXPECT_NEAR(e[0], 4.0, 1e-12);
  EXPECT_NEAR(e[1], -3.0, 1e-12);
  EXPECT_NEAR(e[2], 1.0, 1e-12);
  EXPECT_EQ(a[1], 3.5);  // the matrix is not changed
  std::vector<double> short_e(2);
  EXPECT_EQ(error_of_stop([&] { util_eigen_symmetric(a, 3, 2, e); }),
            " internal error: input array size mismatch\n");
  EXPECT_EQ(error_of_stop([&] { util_eigen_symmetric(a, 3, 3, short_e); }),
            " internal error: output array size mismatch\n");
  // A matrix the iteration cannot settle: the routine's own lines on standard output, then the stop.
  double broken[9] = {0.5, 3.5, 0, 3.5, 0.5, 0, 0, 0, 1};
  broken[4] = std::numeric_limits<double>::quiet_NaN();
  std::string said;
  EXPECT_EQ(error_of_stop([&] { util_eigen_symmetric(broken, 3, 3, e); }, &said),
            " internal error: computation failed\n");
  EXPECT_EQ(said,
            " F02TDM1 --E- Convergence failure in QL routine.\n"
            " F02RSM1 --E- Eigenproblem failed to solve.\n");
}
