// Least-squares line with the centred abscissae t_i, which keep the normal equations well
// conditioned.
#include "linefit.hpp"

#include <cmath>

#include "incgamma.hpp"

void FIT(const double* X, const double* Y, int NDATA, const double* SIG, int MWT, double& A, double& B,
         double& SIGA, double& SIGB, double& CHI2, double& Q) {
  const bool weighted = MWT != 0;
  double s = 0.0, sx = 0.0, sy = 0.0;
  for (int i = 0; i < NDATA; ++i) {
    const double w = weighted ? 1.0 / (SIG[i] * SIG[i]) : 1.0;
    s += w;
    sx += w * X[i];
    sy += w * Y[i];
  }
  // Weighted mean of X; subtracting it gives the centred t_i, whose weighted sum is zero, so the
  // slope needs no cross term.
  const double sxoss = sx / s;
  double st2 = 0.0;
  B = 0.0;
  for (int i = 0; i < NDATA; ++i) {
    if (weighted) {
      const double t = (X[i] - sxoss) / SIG[i];
      st2 += t * t;
      B += t * Y[i] / SIG[i];
    } else {
      const double t = X[i] - sxoss;
      st2 += t * t;
      B += t * Y[i];
    }
  }
  // Slope = sum t_i y_i / sum t_i^2, with t_i and y_i divided by SIG when weighted.
  B /= st2;
  // The line passes through the weighted means, so the intercept follows from the slope.
  A = (sy - sx * B) / s;
  SIGA = std::sqrt((1.0 + sx * sx / (s * st2)) / s);
  SIGB = std::sqrt(1.0 / st2);
  CHI2 = 0.0;
  for (int i = 0; i < NDATA; ++i) {
    double r = Y[i] - A - B * X[i];
    if (weighted) r /= SIG[i];
    CHI2 += r * r;
  }
  if (weighted) {
    Q = GAMMQ(0.5 * (NDATA - 2), 0.5 * CHI2);
  } else {
    Q = 1.0;
    // Without SIG the common error is estimated from the residual scatter, with NDATA - 2 degrees
    // of freedom.
    const double sigdat = std::sqrt(CHI2 / (NDATA - 2));
    SIGA *= sigdat;
    SIGB *= sigdat;
  }
}
