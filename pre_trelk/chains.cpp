#include "chains.hpp"

#include <cmath>

#include "euler.hpp"
#include "freeform.hpp"
#include "random.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

constexpr double step_squared = ca_step * ca_step;  // 14.44

// The ideal helix: radius, turn and rise per residue, axis parallel to z through (-radius, 0).
constexpr double helix_radius = 2.2564540400194275;
constexpr double helix_turn = 1.7627825445142729;
constexpr double helix_rise = 1.5211147084244692;
// The ideal strand: lateral offset of the odd points and rise per residue.
constexpr double strand_offset = 1.9691368667515214;
constexpr double strand_rise = 3.25;

double* point(double* W, int p) { return W + 3 * (p - 1); }

// Lays the template stretch from point p on: its point k at base + template point k turned
// towards grid direction j; stops at point N. Returns the new current point.
int lay_stretch(double* W, int p, int first, int last, const double* templates, const double* THETA,
                const double* PHI, int NDIR, int& ISEED, int N) {
  const int j = static_cast<int>(RAN1(ISEED) * NDIR) + 1;
  const double base[3] = {point(W, p)[0], point(W, p)[1], point(W, p)[2]};
  for (int k = 1; k <= last - first && p < N; ++k) {
    ++p;
    double turned[3];
    ROTVEC(templates + 3 * (k - 1), PHI[j - 1], THETA[j - 1], 0.0, turned);
    for (int c = 0; c < 3; ++c) point(W, p)[c] = base[c] + turned[c];
  }
  return p;
}

// A unit vector perpendicular to the unit vector e: e crossed with the axis it is least aligned with.
void perpendicular(const double* e, double* u) {
  int m = 0;
  if (std::fabs(e[1]) < std::fabs(e[m])) m = 1;
  if (std::fabs(e[2]) < std::fabs(e[m])) m = 2;
  double axis[3] = {0.0, 0.0, 0.0};
  axis[m] = 1.0;
  u[0] = e[1] * axis[2] - e[2] * axis[1];
  u[1] = e[2] * axis[0] - e[0] * axis[2];
  u[2] = e[0] * axis[1] - e[1] * axis[0];
  const double n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (int c = 0; c < 3; ++c) u[c] /= n;
}

// M (even, >= 0) zigzag steps from W(first) to the point V, in any plane through the line.
void zigzag_between(double* W, int first, int M, const double* V) {
  const double* start = point(W, first);
  double f[3] = {V[0] - start[0], V[1] - start[1], V[2] - start[2]};
  const double d = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (d > 0.0) {
    for (double& c : f) c /= d;
  } else {
    f[0] = 0.0, f[1] = 0.0, f[2] = 1.0;
  }
  double g[3];
  perpendicular(f, g);
  const double a = d / M;
  const double t = std::sqrt(step_squared - a * a);
  for (int k = 1; k <= M; ++k) {
    const double side = k % 2 == 1 ? t : 0.0;
    for (int c = 0; c < 3; ++c) point(W, first + k)[c] = start[c] + k * a * f[c] + side * g[c];
  }
  // The last point lies on V up to rounding; put it there exactly.
  for (int c = 0; c < 3; ++c) point(W, first + M)[c] = V[c];
}

}  // namespace

void GENCHAIN(int N, double* W, const double* THETA, const double* PHI, int NDIR, int NHEL, const int* IHB,
              const int* IHE, int NSTR, const int* ISB, const int* ISE, int& ISEED, int NSEQMAX) {
  if (NSEQMAX >= template_points_max + 1) {
    rt::write_list(rt::output_unit, {" -E-- GenChain: too many atoms in seq. structure "});
    rt::write_list(rt::output_unit, {" nSeqMax exeeds ", template_points_max});
    rt::stop();
  }
  double helix[3 * template_points_max], strand[3 * template_points_max];
  for (int v = 1; v <= NSEQMAX; ++v) {
    double* h = helix + 3 * (v - 1);
    h[0] = helix_radius * std::cos(helix_turn * v) - helix_radius;
    h[1] = helix_radius * std::sin(helix_turn * v);
    h[2] = helix_rise * v;
    double* s = strand + 3 * (v - 1);
    s[0] = v % 2 == 1 ? strand_offset : 0.0;
    s[1] = 0.0;
    s[2] = strand_rise * v;
  }
  W[0] = W[1] = W[2] = 0.0;
  int p = 1;
  if (N < 2) return;
  for (int step = 1; step <= N - 1; ++step) {
    for (int h = 0; h < NHEL; ++h)
      if (IHB[h] == p) p = lay_stretch(W, p, IHB[h], IHE[h], helix, THETA, PHI, NDIR, ISEED, N);
    if (p == N) return;
    for (int h = 0; h < NSTR; ++h)
      if (ISB[h] == p) p = lay_stretch(W, p, ISB[h], ISE[h], strand, THETA, PHI, NDIR, ISEED, N);
    if (p == N) return;
    const int j = static_cast<int>(RAN1(ISEED) * NDIR) + 1;
    const double st = std::sin(THETA[j - 1]);
    const double direction[3] = {st * std::cos(PHI[j - 1]), st * std::sin(PHI[j - 1]), std::cos(THETA[j - 1])};
    for (int c = 0; c < 3; ++c) point(W, p + 1)[c] = point(W, p)[c] + ca_step * direction[c];
    ++p;
    if (p == N) return;
  }
}

void GENLOOP(int N, double* W, double* V) {
  W[0] = W[1] = W[2] = 0.0;
  if (N < 1) return;
  const double d = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  if (N % 2 == 1 && (N == 1 || d < ca_step)) {
    // No zigzag of this form: one step across the line to V, then an even zigzag onto V.
    double e[3] = {0.0, 0.0, 1.0};
    if (d > 0.0)
      for (int c = 0; c < 3; ++c) e[c] = V[c] / d;
    double u[3];
    perpendicular(e, u);
    if (N == 1) {
      // A single step cannot be bent: it points at V (the caller uses no loop point then).
      for (int c = 0; c < 3; ++c) point(W, 2)[c] = ca_step * e[c];
      return;
    }
    for (int c = 0; c < 3; ++c) point(W, 2)[c] = ca_step * u[c];
    zigzag_between(W, 2, N - 1, V);
    return;
  }
  const double a = N % 2 == 0 ? d / N : std::sqrt((d * d - step_squared) / ((N - 1.0) * (N + 1.0)));
  const double t = std::sqrt(step_squared - a * a);
  for (int k = 1; k <= N; ++k) {
    double* w = point(W, k + 1);
    w[0] = k % 2 == 1 ? t : 0.0;
    w[1] = 0.0;
    w[2] = k * a;
  }
  double r, theta_v, phi_v;
  DECPOL(V, r, theta_v, phi_v);
  double theta_e = 0.0;
  if (N % 2 == 1) {
    double r_e, phi_e;
    DECPOL(point(W, N + 1), r_e, theta_e, phi_e);
  }
  // The turn takes the end point onto V; it is applied to every point, the end point too.
  for (int k = 2; k <= N + 1; ++k) {
    double turned[3];
    ROTVEC(point(W, k), -phi_v, theta_e - theta_v, 0.0, turned);
    for (int c = 0; c < 3; ++c) point(W, k)[c] = turned[c];
  }
}
