// Guinier fit over the leading points of a curve, with the fitting range estimated from a first
// fit over ten points when the caller gives none. Points whose intensity is not positive enter
// with an error increased by 5 in ln I, so that they hardly weigh in the fit.
#include "guinier.hpp"

#include <algorithm>
#include <cmath>

#include "eigen.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "incgamma.hpp"
#include "linefit.hpp"
#include "tablesearch.hpp"
#include "units.hpp"

namespace {

constexpr int max_fit_points = 500;
constexpr int first_pass_points = 10;
constexpr int least_fit_points = 5;
constexpr double tiny = 1e-20;

struct GuinierPoints {
  double x[max_fit_points], y[max_fit_points], sy[max_fit_points];
  int computed = 0;     // points 1..computed hold x, y, sy
  bool weighted = true;  // every point computed so far came with SIG > 0
};

void compute_points(GuinierPoints& p, int upto, const double* S, const double* AI, const double* SIG, int ITYPE) {
  for (int i = p.computed; i < upto; ++i) {
    p.x[i] = S[i] * S[i];
    p.y[i] = ITYPE * std::log(S[i] + tiny) + std::log(std::fabs(AI[i]) + tiny);
    p.sy[i] = SIG[i] / (std::fabs(AI[i]) + tiny);
    if (AI[i] <= 0) p.sy[i] += 5;
    if (!(SIG[i] > 0)) p.weighted = false;
  }
  p.computed = std::max(p.computed, upto);
}

// Scales the errors of points 1..n up to the size of the values when they are far too small for
// them (|Y| / |SY| > 1000) and gives the scale, else 1.
double scale_errors(GuinierPoints& p, int n) {
  if (!p.weighted) return 1.0;
  const double ratio = F01NORM2(p.y, n) / F01NORM2(p.sy, n);
  if (!(ratio > 1000)) return 1.0;
  for (int i = 0; i < n; ++i) p.sy[i] *= ratio;
  return ratio;
}

}  // namespace

void ESTRG(int N, const double* S, const double* AI, const double* SIG, int& NRG, int ITYPE, double& RG,
           double& ERRRG, double& I0, double& ERRI0, double& PROB) {
  RG = ERRRG = I0 = ERRI0 = 0;
  PROB = -1;
  if (ITYPE < 0 || ITYPE > 2) {
    rt::write_list(rt::output_unit, {" ESTRG -E- : iType = ", ITYPE, " not supported"});
    return;
  }
  if (N < least_fit_points) {
    rt::write_list(rt::output_unit, {" ESTRG -E- : too few points for a Guinier fit:", N});
    return;
  }
  GuinierPoints p;
  double A = 0, B = 0, SIGA = 0, SIGB = 0, CHI2 = 0, Q = 0;
  if (NRG == 0) {
    const int n = std::min(N, first_pass_points);
    compute_points(p, n, S, AI, SIG, ITYPE);
    scale_errors(p, n);
    FIT(p.x, p.y, n, p.sy, p.weighted ? 1 : 0, A, B, SIGA, SIGB, CHI2, Q);
    if (B > 0) return;
    const double rg1 = std::sqrt((3 - ITYPE) * std::fabs(B));
    LOCATE(S, N, 1.3 / rg1, NRG);
  }
  const int taken = std::min({N, max_fit_points, std::max(NRG, least_fit_points)});
  if (taken != NRG)
    rt::write_formatted(rt::output_unit, "(A,I3,A,I3,A)", {" ESTRG -W- : Nrg = ", NRG, " estimated, ", taken, "  taken"});
  NRG = taken;

  compute_points(p, NRG, S, AI, SIG, ITYPE);
  const double F = scale_errors(p, NRG);
  FIT(p.x, p.y, NRG, p.sy, p.weighted ? 1 : 0, A, B, SIGA, SIGB, CHI2, Q);
  PROB = GAMMQ(0.5 * (NRG - 2), 0.5 * F * F * CHI2);
  SIGA /= F;
  SIGB /= F;
  RG = std::sqrt((3 - ITYPE) * std::fabs(B));
  if (B > 0) RG = -RG;
  ERRRG = (3 - ITYPE) * SIGB / (2 * (std::fabs(RG) + tiny));
  I0 = std::exp(std::min(A, 100.0));
  ERRI0 = I0 * SIGA;
}
