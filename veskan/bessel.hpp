// Bessel functions for the atom amplitudes: the spherical j_l(x) from the Bessel function of
// half-integer order, J_nu and Y_nu of real order by Steed's method (the published routine
// bessjy of Numerical Recipes, with its Chebyshev gamma terms), relative accuracy about 1e-10.
// A fraction or series that does not converge stops the run with its message (status 1).
#pragma once

namespace veskan {

// The largest argument x the routines serve: the continued fraction CF1 of bessjy takes about x
// terms and gives up after 10000, which it reaches from x = 9885 on (orders 0.5 to 50.5).
inline constexpr double bessel_argument_limit = 9800.0;

// j_l(x); 1 for l = 0 and 0 for l > 0 when |x| < 2^-52.
double spherical_bessel_j(int l, double x);
// J_nu(x); 1 for nu = 0 and 0 otherwise when |x| < 2^-52.
double bessel_j(double nu, double x);
// J_nu(x), Y_nu(x) and their derivatives for x > 0, nu >= 0.
void bessjy(double x, double nu, double& rj, double& ry, double& rjp, double& ryp);
// The gamma-function terms of Temme's series for |mu| <= 1/2: gamma1, gamma2,
// 1 / Gamma(1 + mu) and 1 / Gamma(1 - mu).
void bessel_gamma_chebyshev(double mu, double& gamma1, double& gamma2, double& gamma_plus, double& gamma_minus);
// Chebyshev sum of c[0..m-1] at x on [a, b] (c[0] counted half); x outside [a, b] stops the run.
double chebev(double a, double b, const double* c, int m, double x);

}  // namespace veskan
