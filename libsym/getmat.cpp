// Rotation about an axis u: R = cos(psi) I + (1 - cos(psi)) u u^T + sin(psi) [u]x.
#include "getmat.hpp"

#include <cmath>

void GETMAT(double THETA, double PHI, double PSI, double* R) {
  const double u[3] = {std::sin(THETA) * std::cos(PHI), std::sin(THETA) * std::sin(PHI), std::cos(THETA)};
  const double c = std::cos(PSI), s = std::sin(PSI);
  // cross[i][j]: the matrix [u]x of the cross product u x (.)
  const double cross[3][3] = {{0.0, -u[2], u[1]}, {u[2], 0.0, -u[0]}, {-u[1], u[0], 0.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      R[i + 3 * j] = (i == j ? c : 0.0) + (1.0 - c) * u[i] * u[j] + s * cross[i][j];
}
