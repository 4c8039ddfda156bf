// Axis ticks and label formats.
#include "ticks.hpp"

#include <algorithm>
#include <cmath>

#include "format.hpp"
#include "machine.hpp"
#include "text.hpp"
#include "textnumber.hpp"

namespace {

constexpr int most_ticks = 1000;  // a bound no sane range reaches; keeps every count an int

// The integer part (truncated toward zero) of a finite value within the int range.
int whole(double v) { return static_cast<int>(std::trunc(std::clamp(v, -2e9, 2e9))); }

// The integer part of log10(v) for v > 0, one lower when the logarithm is negative; 0 for v = 0.
int decade(double v) {
  if (!(v > 0) || !std::isfinite(v)) return 0;
  const double lg = std::log10(v);
  return whole(lg) - (lg < 0 ? 1 : 0);
}

// Label exponent k of the last call with a chosen label step, kept for calls that pass their own.
int label_exponent = 0;

}  // namespace

void J06RTIC(double XMIN, double XMAX, double& STEP, double& FIRST, double& LAST, int& IEXP, int& NTICK, int& NDIG,
             int& IERR) {
  static const double f = 1.0 - X02RMDC(2);
  const double range = XMAX - XMIN;
  if (!(range > 0) || !std::isfinite(range)) {
    STEP = 0;
    FIRST = LAST = XMIN;
    IEXP = 0;
    NTICK = 1;
    NDIG = 2;
    IERR = -2;
    return;
  }
  const int p = decade(range);
  const double m = std::pow(10.0, std::log10(range) - p);
  int q = p;
  if (m < 1.2 * f) {
    STEP = 0.2 * std::pow(10.0, q);
  } else if (m < 3 * f) {
    STEP = 0.5 * std::pow(10.0, q);
  } else if (m < 6 * f) {
    q = p + 1;
    STEP = 0.1 * std::pow(10.0, q);
  } else {
    q = p + 1;
    STEP = 0.2 * std::pow(10.0, q);
  }
  const double t = XMIN / STEP;
  double up = A01DINT(t, IERR);
  if (up < t) up += 1;
  FIRST = STEP * up;
  if (FIRST - XMIN > 0.99 * STEP) FIRST -= STEP;
  LAST = STEP * std::trunc(XMAX / STEP);
  if (XMAX - LAST > 0.99 * STEP) LAST += STEP;
  NTICK = std::clamp(whole((LAST - FIRST) / (0.99 * STEP)) + 1, 1, most_ticks);
  const int a = decade(std::max(std::fabs(FIRST), std::fabs(LAST)));
  NDIG = std::max(a - q + 2, 2);
  IEXP = std::abs(a) == 1 ? 0 : a;
}

void TICS(double& TMIN, double& TMAX, std::vector<double>& TV, int& NT, int IE, double& STEP0, int& W,
          std::string& FMT, int& D) {
  double STEP = 0, FIRST = 0, LAST = 0;
  int IEXP = 0, NDIG = 0, IERR = 0;
  J06RTIC(TMIN, TMAX, STEP, FIRST, LAST, IEXP, NT, NDIG, IERR);
  TV.resize(static_cast<std::size_t>(NT));
  for (int i = 1; i <= NT; ++i) TV[i - 1] = FIRST + (i - 1) * STEP;

  const double scale = std::pow(10.0, IE);
  TMIN *= scale;
  TMAX *= scale;
  double L1 = TMIN, L2 = TMAX;
  if (std::abs(IE) >= 3) {
    L1 = TMIN / scale;
    L2 = TMAX / scale;
    STEP0 /= scale;
  }
  double s = STEP0;
  if (STEP0 == 0) {
    const double width = L2 - L1;
    int k = 0;
    if (width > 0 && std::isfinite(width)) {
      const double v = std::log10(width);
      k = whole(v > 0 ? v : v - 1);
    }
    label_exponent = k;
    const double unit = std::pow(10.0, k);
    const double r = width / unit;
    s = r < 2 ? 0.5 * unit : r < 5 ? unit : 2 * unit;
  }
  const int k = label_exponent;
  double T1 = 0, Tn = 0;
  if (s != 0 && std::isfinite(s)) {
    T1 = s * std::trunc(L1 / s) + (L1 > 0 ? s : 0);
    const int n = std::clamp(whole((L2 - T1) / s + 1), -most_ticks, most_ticks);
    Tn = T1 + (n - 1) * s;
  }
  const double top = std::max(std::fabs(T1), std::fabs(Tn));
  const int m = top > 0 && std::isfinite(top) ? whole(std::log10(top)) : 0;
  if (k > 0) {
    W = std::abs(m) + 3;
    D = 1;
    rt::assign(FMT, "(F" + rt::field_i(std::abs(m) + 4, 0) + ".1)");
  } else {
    D = std::abs(k) + 1;
    W = m + D - k + 3;
    rt::assign(FMT, "(F" + rt::field_i(W, 0) + "." + rt::field_i(D, 0) + ")");
  }
}
