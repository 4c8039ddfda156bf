// Residue form factors: the five given values of every curve and their interpolation onto the
// 101-point grid by a monotone cubic (Fritsch and Carlson, SIAM J. Numer. Anal. 17 (1980) 238).
#include "formfactors.hpp"

#include <cctype>
#include <cmath>
#include <vector>

namespace {

constexpr double s_step = 0.015;

// Curve t at s = 0, 0.15, 0.30, 0.75, 1.50 (ALA ARG ASN ASP CYS GLN GLU GLY HIS ILE LEU LYS MET
// PHE PRO SER THR TRP TYR VAL, average).
constexpr std::array<std::array<float, form_factor_knots>, form_factor_curves> knot_values = {{
    {8.950f, 9.184f, 9.802f, 11.939f, 10.444f},
    {23.495f, 23.032f, 21.793f, 18.316f, 16.169f},
    {19.955f, 19.861f, 19.562f, 17.232f, 12.956f},
    {20.152f, 20.048f, 19.725f, 17.316f, 13.229f},
    {18.492f, 18.505f, 18.512f, 17.695f, 15.131f},
    {19.096f, 18.925f, 18.429f, 16.003f, 14.713f},
    {19.292f, 19.128f, 18.651f, 16.254f, 14.774f},
    {10.033f, 10.110f, 10.320f, 11.131f, 10.233f},
    {21.430f, 21.309f, 20.927f, 18.354f, 15.581f},
    {6.149f, 7.019f, 8.942f, 13.318f, 11.894f},
    {6.149f, 7.047f, 8.977f, 12.935f, 12.658f},
    {11.257f, 11.435f, 11.868f, 13.520f, 14.399f},
    {16.598f, 16.759f, 17.109f, 17.186f, 17.378f},
    {9.076f, 9.745f, 11.222f, 13.918f, 13.980f},
    {8.781f, 9.209f, 10.316f, 14.000f, 12.290f},
    {14.066f, 14.147f, 14.355f, 14.623f, 11.402f},
    {12.983f, 13.232f, 13.864f, 15.303f, 11.410f},
    {15.555f, 15.925f, 16.670f, 16.628f, 16.064f},
    {14.111f, 14.155f, 14.277f, 15.186f, 14.830f},
    {7.008f, 7.624f, 9.104f, 13.125f, 10.891f},
    {12.785f, 13.020f, 13.540f, 14.493f, 12.797f},
}};
// Correction curves of the averaged (A) and the individual (I) form factors.
constexpr std::array<float, form_factor_knots> correction_averaged = {0.999f, 0.844f, 1.141f, 1.116f, 0.957f};
constexpr std::array<float, form_factor_knots> correction_individual = {0.993f, 0.913f, 0.987f, 1.086f, 0.936f};

using Curve = std::array<double, form_factor_points>;

// The curve through the five values on the whole grid, each value rounded to single precision.
Curve interpolated(const std::array<float, form_factor_knots>& knots) {
  double x[form_factor_knots], y[form_factor_knots], grid[form_factor_points];
  for (int i = 0; i < form_factor_knots; ++i) {
    x[i] = form_factor_knot_index[i];
    y[i] = knots[i];
  }
  for (int k = 0; k < form_factor_points; ++k) grid[k] = k;
  Curve c;
  monotone_cubic(x, y, form_factor_knots, grid, form_factor_points, c.data());
  for (double& v : c) v = static_cast<float>(v);
  return c;
}

struct Table {
  Curve s;
  Curve ff[form_factor_curves];
  Curve correction_a, correction_i;
};

const Table& table() {
  static const Table t = [] {
    Table b;
    for (int k = 0; k < form_factor_points; ++k) b.s[k] = s_step * k;
    for (int c = 0; c < form_factor_curves; ++c) b.ff[c] = interpolated(knot_values[c]);
    b.correction_a = interpolated(correction_averaged);
    b.correction_i = interpolated(correction_individual);
    return b;
  }();
  return t;
}

}  // namespace

const std::array<float, form_factor_knots>& form_factor_knot_values(int t) { return knot_values[t - 1]; }

const std::array<float, form_factor_knots>& correction_knot_values(bool individual) {
  return individual ? correction_individual : correction_averaged;
}

void monotone_cubic(const double* x, const double* y, int n, const double* xs, int count, double* out) {
  // Secants, then tangents: the mean of the neighbouring secants, 0 at a local extremum, one-sided
  // at the ends; then each interval's pair is scaled into the circle of radius 3 that keeps the
  // piece monotone.
  std::vector<double> secant(n - 1), tangent(n);
  for (int i = 0; i + 1 < n; ++i) secant[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  tangent[0] = secant[0];
  tangent[n - 1] = secant[n - 2];
  for (int i = 1; i + 1 < n; ++i)
    tangent[i] = secant[i - 1] * secant[i] <= 0.0 ? 0.0 : (secant[i - 1] + secant[i]) / 2.0;
  for (int i = 0; i + 1 < n; ++i) {
    if (secant[i] == 0.0) {
      tangent[i] = tangent[i + 1] = 0.0;
      continue;
    }
    const double a = tangent[i] / secant[i], b = tangent[i + 1] / secant[i];
    if (a * a + b * b > 9.0) {
      const double tau = 3.0 / std::sqrt(a * a + b * b);
      tangent[i] = tau * a * secant[i];
      tangent[i + 1] = tau * b * secant[i];
    }
  }
  for (int k = 0; k < count; ++k) {
    int i = 0;
    while (i + 2 < n && xs[k] > x[i + 1]) ++i;
    const double h = x[i + 1] - x[i], t = (xs[k] - x[i]) / h;
    if (t == 0.0) {
      out[k] = y[i];
    } else if (t == 1.0) {
      out[k] = y[i + 1];
    } else {
      const double t2 = t * t, t3 = t2 * t;
      out[k] = (2 * t3 - 3 * t2 + 1) * y[i] + (t3 - 2 * t2 + t) * h * tangent[i] + (-2 * t3 + 3 * t2) * y[i + 1] +
               (t3 - t2) * h * tangent[i + 1];
    }
  }
}

void FFSTORE(double* S, double* FF, double* FFAV, char MODE) {
  const Table& t = table();
  const bool individual = std::toupper(static_cast<unsigned char>(MODE)) == 'I';
  for (int k = 0; k < form_factor_points; ++k) {
    S[k] = t.s[k];
    for (int c = 0; c < form_factor_curves; ++c) FF[c * form_factor_column + k] = t.ff[c][k];
    FFAV[k] = individual ? t.correction_i[k] : t.correction_a[k];
  }
}
