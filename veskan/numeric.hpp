// Scalar helpers of veskan: sinc, trapezoid integral, mean and sample standard deviation of a
// strided array, and the eigenvalues of a small real symmetric matrix.
#pragma once

#include <vector>

namespace veskan {

// sin(x)/x for x > 0.01, else 1 - x^2/6 + x^4/120 (negative x included).
double sinc(double x);
// Trapezoid integral of y(x) over n points (any spacing); 0 when n < 2.
double trapezoid(int n, const double* x, const double* y);
// Mean of n values x[0], x[stride], ...
double util_mean(const double* x, int n, int stride = 1);
// Sample standard deviation (divisor n - 1) of n values x[0], x[stride], ... (two passes).
double util_stddev(const double* x, int n, int stride = 1);
// Eigenvalues of the rows x columns symmetric matrix a (column-major, not changed) into e,
// ordered by decreasing absolute value; stops the run on a size mismatch or a failed solution.
void util_eigen_symmetric(const double* a, int rows, int columns, std::vector<double>& e);

}  // namespace veskan
