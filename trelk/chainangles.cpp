// Virtual bond angles and their penalty against the built-in reference histograms.
#include "chainangles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "freeform.hpp"
#include "units.hpp"

namespace {

constexpr double degrees_per_radian = 57.29577951308232;

// Bins 16..30 (75 to 150 degrees) of the two histograms; every other bin is 0.
constexpr std::array<float, angle_bins> first_histogram = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0.000f, 0.018f, 0.107f, 0.239f, 0.135f, 0.066f, 0.085f, 0.089f, 0.081f, 0.062f, 0.045f, 0.028f, 0.028f,
    0.013f, 0.004f,
    0, 0, 0, 0, 0, 0};
constexpr std::array<float, angle_bins> second_histogram = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0.002f, 0.015f, 0.138f, 0.249f, 0.116f, 0.059f, 0.054f, 0.062f, 0.074f, 0.067f, 0.054f, 0.046f, 0.034f,
    0.020f, 0.010f,
    0, 0, 0, 0, 0, 0};

}  // namespace

const std::array<float, angle_bins>& angle_reference_histogram(int MODE) {
  return MODE != 0 ? first_histogram : second_histogram;
}

const std::array<double, angle_bins>& angle_tolerances() {
  // Built once, on the first call.
  static const std::array<double, angle_bins> sigma = [] {
    std::array<double, angle_bins> s;
    // E.g. j = 19: 0.1 times 0.239 plus 0.007 gives about 0.0309; j = 1: 0 - 18/3600 + 0.007 =
    // 0.002.
    for (int j = 1; j <= angle_bins; ++j)
      s[j - 1] = static_cast<double>(0.1f) * first_histogram[j - 1] - std::abs(j - 19) / 3600.0 +
                 static_cast<double>(0.007f);
    return s;
  }();
  return sigma;
}

void GETANG2(int N, const double* XYZ, double* ANG) {
  for (int i = 2; i <= N - 1; ++i) {
    const double* a = XYZ + 3 * (i - 2);
    const double* b = XYZ + 3 * (i - 1);
    const double* c = XYZ + 3 * i;
    const double u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Coincident positions divide by zero and give a cosine that is not a number.
    double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / std::sqrt(uu * vv);
    if (std::fabs(cosine) > 1.0) {
      rt::write_list(rt::output_unit, {"- W --- getang1: absolute COS value exeeds 1", cosine});
      // trunc turns a cosine beyond 1 into exactly +-1.
      cosine = std::trunc(cosine);
    }
    // Coincident positions (or coordinates that are not numbers) leave no angle: taken as straight.
    ANG[i - 1] = std::isnan(cosine) ? 180.0 : std::acos(cosine) * degrees_per_radian;
  }
}

void ANGPEN1(int N, const double* ANG, int MODE, const int* ICODE, double& PEN) {
  double H[angle_bins] = {};
  int count = 0;
  for (int i = 2; i <= N - 1; ++i) {
    // Angles whose three residues all have non-zero codes are left out.
    if (ICODE[i - 2] != 0 && ICODE[i - 1] != 0 && ICODE[i] != 0) continue;
    // An angle outside 0..180 (or not a number) cannot come from GETANG2; it is held to the range.
    const double angle = std::isnan(ANG[i - 1]) ? 180.0 : std::fmin(std::fmax(ANG[i - 1], 0.0), 180.0);
    const double x = angle / 5.0;
    // E.g. 92 degrees: x = 18.4, b = 19 (90..95, centre 92.5), f = 0.4, so bin 19 gets 0.9 and bin
    // 18 gets 0.1.
    const double whole = std::trunc(x);
    const double f = x - whole;
    // 180 degrees gives whole = 36 and bin 37, held to bin 36; at the low end bin 1 takes both
    // shares.
    const int b = std::min(static_cast<int>(whole) + 1, angle_bins);
    ++count;
    if (f <= 0.5) {
      H[b - 1] += f + 0.5;
      H[std::max(b - 1, 1) - 1] += 0.5 - f;
    } else {
      H[b - 1] += 1.5 - f;
      H[std::min(b + 1, angle_bins) - 1] += f - 0.5;
    }
  }
  if (count == 0) {
    PEN = 0.0;
    return;
  }
  const std::array<float, angle_bins>& R = angle_reference_histogram(MODE);
  const std::array<double, angle_bins>& sigma = angle_tolerances();
  double sum = 0.0;
  for (int j = 0; j < angle_bins; ++j) {
    // Each histogram is normalised by the number of angles counted.
    H[j] = H[j] / count;
    const double t = (R[j] - H[j]) / sigma[j];
    sum += t * t;
  }
  PEN = std::sqrt(0.02857142857142857 * sum);
}
