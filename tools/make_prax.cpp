// make_prax: writes prax result files of bodies whose answer is known, for tests.
// The sphere has the exact distance distribution p(r) = r^2 (1 - 3r/(4R) + r^3/(16R^3)) on
// [0, 2R]; ellipsoids, cylinders and two-sphere dumbbells take p(r) from the histogram of pair
// distances of points placed uniformly inside (scaled to the same norm: integral of p = V/(4 pi)).
// The regularised curve is I(s) = 4 pi * integral p(r) sinc(sr) dr (trapezoid) from s = 0; the
// measured points are the tail of that grid with seeded Gaussian noise of about 1 %.
//
// make_prax --help lists the options with their ranges and defaults.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "curvedoc.h"
#include "format.hpp"
#include "status.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

// Used for the 4 pi of the p(r) norm and I(0), and for the 2 pi angle of the Box-Muller deviate.
constexpr double pi = 3.14159265358979323846;

struct Vec {
  double x, y, z;
};

// A body: its largest extent, volume and a uniform point inside.
struct Body {
  // Chooses the shape in uniform_point; only the size fields of the chosen body are set by main,
  // the others stay 0.
  std::string name;
  double dmax = 0, volume = 0;
  double radius = 0, height = 0, distance = 0;
  double axes[3] = {0, 0, 0};

  // Rejection sampling from the cube [-1, 1]^3. A cylinder keeps draws inside the unit disk in x,
  // y (about pi/4 of them) and scales z to half the height. Every other name keeps draws inside
  // the unit ball, about pi/6 of them. The sphere never gets here, since its p(r) is analytic.
  Vec uniform_point(std::mt19937_64& rng) const {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (;;) {
      Vec p{u(rng), u(rng), u(rng)};
      if (name == "cylinder") {
        if (p.x * p.x + p.y * p.y <= 1.0) return {p.x * radius, p.y * radius, p.z * height / 2};
        continue;
      }
      if (p.x * p.x + p.y * p.y + p.z * p.z > 1.0) continue;
      if (name == "ellipsoid") return {p.x * axes[0], p.y * axes[1], p.z * axes[2]};
      // The low bit of a raw draw picks either sphere with equal chance, centred at z = -D/2 or
      // +D/2.
      double shift = (rng() & 1) ? distance / 2 : -distance / 2;  // dumbbell: either sphere
      return {p.x * radius, p.y * radius, p.z * radius + shift};
    }
  }
};

// Pair distances binned on r_i = i dr by splitting each distance between its two grid points.
std::vector<double> histogram_pr(const Body& body, int r_points, int mc_points, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<Vec> pts(mc_points);
  for (Vec& p : pts) p = body.uniform_point(rng);
  // --r-points is at least 3, so dr is finite. Example: dmax 50 with 51 points gives dr = 1.
  double dr = body.dmax / (r_points - 1);
  std::vector<double> p(r_points, 0.0);
  for (int i = 0; i < mc_points; ++i) {
    for (int j = i + 1; j < mc_points; ++j) {
      double dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y, dz = pts[i].z - pts[j].z;
      double t = std::sqrt(dx * dx + dy * dy + dz * dz) / dr;
      int k = static_cast<int>(t);
      // A distance at or past the last grid point, which only rounding can give, lands whole in
      // the last bin; main sets both end bins to zero afterwards.
      if (k >= r_points - 1) {
        p[r_points - 1] += 1.0;
        continue;
      }
      // Linear split: t = 2.3 adds 0.7 to p[2] and 0.3 to p[3], so each pair adds exactly 1.
      p[k] += (k + 1) - t;
      p[k + 1] += t - k;
    }
  }
  return p;
}

// r and f must be the same length; fewer than two points give 0.
double trapezoid(const std::vector<double>& r, const std::vector<double>& f) {
  double sum = 0;
  for (std::size_t i = 1; i < r.size(); ++i) sum += 0.5 * (f[i] + f[i - 1]) * (r[i] - r[i - 1]);
  return sum;
}

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

// A standard normal deviate by Box-Muller from the raw generator (the same on every library).
double gaussian(std::mt19937_64& rng) {
  // The top 53 bits plus one half, times 2^-53, lie strictly inside (0, 1), so the log stays
  // finite; u2 may be 0.
  double u1 = (static_cast<double>(rng() >> 11) + 0.5) * 0x1.0p-53;
  double u2 = static_cast<double>(rng() >> 11) * 0x1.0p-53;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
}

// Text longer than 63 characters is cut off by snprintf.
std::string real_text(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// The sizes of a body, Angstrom: from an atom to a large complex.
const toolopt::Range lengths = {"1", "1000"};

const toolopt::Usage usage = {
    "make_prax",
    "--out=FILE [options]",
    {"Writes the prax result file of a body whose p(r) and curve are known: the regularised curve from",
     "s = 0, its last points as measured ones with 1 % seeded noise, and p(r)."},
    {
        {"out", toolopt::Kind::text, "FILE", "", "the prax result file to write", {}, true},
        {"body", toolopt::Kind::choice, "sphere|ellipsoid|cylinder|dumbbell", "sphere", "the body"},
        {"radius", toolopt::Kind::real, "R", "25", "radius of the sphere, cylinder or dumbbell spheres, Angstrom",
         lengths},
        {"axes", toolopt::Kind::text, "A,B,C", "30,20,10", "semi-axes of the ellipsoid, Angstrom", lengths},
        {"height", toolopt::Kind::real, "H", "60", "height of the cylinder, Angstrom", lengths},
        {"distance", toolopt::Kind::real, "D", "", "centre distance of the dumbbell spheres (2R at least), Angstrom",
         {"2", "3000"}, false, "3 x --radius"},
        {"s-points", toolopt::Kind::whole, "N", "100", "points of the curve from s = 0 to --s-max", {"2", "4096"}},
        {"measured", toolopt::Kind::whole, "M", "80", "the last M points of the curve as measured, at most N",
         {"1", "4096"}},
        {"s-max", toolopt::Kind::real, "S", "0.3", "the last s, 1/Angstrom (written in 1/nm with --nm)",
         {"0.001", "2"}},
        {"r-points", toolopt::Kind::whole, "K", "51", "points of p(r) from 0 to the largest size", {"3", "4096"}},
        {"mc-points", toolopt::Kind::whole, "P", "3000", "random points for the pair distances", {"2", "20000"}},
        {"seed", toolopt::Kind::whole, "N", "1", "seed of the random points and of the noise"},
        {"nm", toolopt::Kind::flag, "", "", "s in 1/nm and r in nm instead of Angstrom"},
        {"title", toolopt::Kind::text, "TEXT", "", "the run title", {}, false, "\"BODY generated by make_prax\""},
    },
    {}};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> opt = toolopt::parse(usage, argc, argv, status);
  if (!opt) return status;
  const std::string out = opt->text("out");

  Body body;
  body.name = opt->text("body");
  body.radius = opt->real("radius");
  if (body.name == "sphere") {
    body.dmax = 2 * body.radius;
    body.volume = 4.0 / 3.0 * pi * std::pow(body.radius, 3);
  } else if (body.name == "ellipsoid") {
    // Three numbers, each read whole, between two commas.
    std::string axes = opt->text("axes") + ",";
    // Appending a comma lets every number end at one, so "30,20,10" gives three fields. A fourth
    // field is caught while count is 3, and too few fields by the check below.
    int count = 0;
    for (std::size_t start = 0, comma; (comma = axes.find(',', start)) != std::string::npos; start = comma + 1, ++count)
      if (count == 3 || rt::read_number(std::string_view(axes).substr(start, comma - start), body.axes[count]) != rt::ok)
        return opt->refuse("axes", "three numbers A,B,C expected");
    if (count != 3) return opt->refuse("axes", "three numbers A,B,C expected");
    // The text option gets no range check from the parser, so each axis is checked against the
    // lengths range here.
    for (double axis : body.axes)
      if (!toolopt::within(lengths, axis))
        return opt->refuse("axes", "three numbers A,B,C from " + toolopt::range_text(lengths) + " expected");
    body.dmax = 2 * std::max({body.axes[0], body.axes[1], body.axes[2]});
    body.volume = 4.0 / 3.0 * pi * body.axes[0] * body.axes[1] * body.axes[2];
  } else if (body.name == "cylinder") {
    body.height = opt->real("height");
    // The longest chord is the diagonal through the axis: R 25, H 60 gives sqrt(2500 + 3600),
    // about 78.1.
    body.dmax = std::sqrt(4 * body.radius * body.radius + body.height * body.height);
    body.volume = pi * body.radius * body.radius * body.height;
  } else {
    // The dumbbell is the only choice left. The default is D = 3R, so R 25 gives D 75, dmax 125
    // and the volume of two spheres.
    body.distance = opt->given("distance") ? opt->real("distance") : 3 * body.radius;
    // Touching spheres, D = 2R, are accepted.
    if (body.distance < 2 * body.radius) return opt->refuse("distance", "the two spheres of a dumbbell must not overlap");
    body.dmax = body.distance + 2 * body.radius;
    body.volume = 8.0 / 3.0 * pi * std::pow(body.radius, 3);
  }

  const int s_points = static_cast<int>(opt->whole("s-points"));
  const int measured = static_cast<int>(opt->whole("measured"));
  const int r_points = static_cast<int>(opt->whole("r-points"));
  const int mc_points = static_cast<int>(opt->whole("mc-points"));
  const double s_max = opt->real("s-max");
  const uint64_t seed = static_cast<uint64_t>(opt->whole("seed"));
  const bool nanometre = opt->given("nm");
  // The parser checks --measured only against 1..4096, so its bound by --s-points is checked here.
  if (measured > s_points) return opt->refuse("measured", "1 to --s-points expected");

  // p(r) on r_i = i dr, in Angstrom.
  std::vector<double> r(r_points), p(r_points);
  // K points from 0 to dmax inclusive, so r[K-1] is dmax.
  for (int i = 0; i < r_points; ++i) r[i] = body.dmax * i / (r_points - 1);
  if (body.name == "sphere") {
    double R = body.radius;
    for (int i = 0; i < r_points; ++i)
      p[i] = r[i] * r[i] * (1 - 3 * r[i] / (4 * R) + std::pow(r[i], 3) / (16 * R * R * R));
  } else {
    p = histogram_pr(body, r_points, mc_points, seed);
    // p(0) must be zero, and the last bin held the overflow of the histogram.
    p.front() = 0.0;
    p.back() = 0.0;
  }
  // Scales the histogram so that the trapezoid integral of p is V/(4 pi), like the sphere's.
  double norm = body.volume / (4 * pi) / trapezoid(r, p);
  if (body.name != "sphere")
    for (double& v : p) v *= norm;
  std::vector<double> pr2(r_points);
  for (int i = 0; i < r_points; ++i) pr2[i] = p[i] * r[i] * r[i];
  // Rg^2 is the integral of r^2 p divided by twice the integral of p.
  double rg = std::sqrt(trapezoid(r, pr2) / (2 * trapezoid(r, p)));
  // With the norm above this comes out as the volume; it is computed before any unit change, so it
  // keeps its scale.
  double i0 = 4 * pi * trapezoid(r, p);

  // The curve, then everything in nanometres when asked: the intensities keep their scale, so
  // p(r) per nanometre is ten times p(r) per Angstrom.
  std::vector<double> s(s_points), intensity(s_points), f(r_points);
  for (int k = 0; k < s_points; ++k) {
    // s_points is at least 2, so the grid runs from 0 to s_max inclusive.
    s[k] = s_max * k / (s_points - 1);
    for (int i = 0; i < r_points; ++i) f[i] = p[i] * sinc(s[k] * r[i]);
    intensity[k] = 4 * pi * trapezoid(r, f);
  }
  // With --nm, r and dmax become ten times smaller and s and p ten times larger; I(s) and i0 stay
  // the same.
  double length_scale = nanometre ? 0.1 : 1.0;
  double dmax = body.dmax * length_scale;
  rg *= length_scale;
  for (double& v : r) v *= length_scale;
  for (double& v : s) v /= length_scale;
  for (double& v : p) v /= length_scale;

  int32_t doc = cdoc_document_create();
  const std::string title = opt->given("title") ? opt->text("title") : body.name + " generated by make_prax";
  cdoc_document_add_property(doc, "title", title.c_str());
  cdoc_document_add_property(doc, "parent", "make_prax");
  cdoc_document_add_property(doc, "real-space-range", real_text("%.4f", dmax).c_str());
  cdoc_document_add_property(doc, "real-space-rg", real_text("%.6E", rg).c_str());
  cdoc_document_add_property(doc, "real-space-i0", real_text("%.6E", i0).c_str());
  // Four curves: the noisy measured points, the regularised curve over all of s, the same curve on
  // the measured points only, and p(r).
  int32_t exp = cdoc_document_add_curve(doc, "", CDOC_EXPERIMENTAL);
  int32_t reg = cdoc_document_add_curve(doc, "", CDOC_REGULARISED);
  int32_t scaled = cdoc_document_add_curve(doc, "", CDOC_REGULARISED_DATA_SCALE);
  int32_t dist = cdoc_document_add_curve(doc, "", CDOC_DISTANCE_DISTRIBUTION);
  // Seeded with seed + 1, so the noise stream differs from the stream that placed the random
  // points.
  std::mt19937_64 noise(seed + 1);
  for (int k = 0; k < s_points; ++k) {
    cdoc_curve_add_data(reg, s[k], 0.0, intensity[k], 0.0);
    // Only the last M points are measured: with N 100 and M 80, k runs from 20 to 99.
    if (k < s_points - measured) continue;
    // The error is 1 % of |I|; the measured value carries that much Gaussian noise, and the scaled
    // curve stays exact.
    double sigma = 0.01 * std::fabs(intensity[k]);
    cdoc_curve_add_data(exp, s[k], 0.0, intensity[k] + sigma * gaussian(noise), sigma);
    cdoc_curve_add_data(scaled, s[k], 0.0, intensity[k], 0.0);
  }
  double p_max = 0;
  for (double v : p) p_max = std::max(p_max, v);
  // Every p(r) point gets the same error, 1 % of the largest p.
  for (int i = 0; i < r_points; ++i) cdoc_curve_add_data(dist, r[i], 0.0, p[i], 0.01 * p_max);
  const int32_t written = cdoc_document_write(doc, out.c_str(), "ombra-out");
  cdoc_document_free(doc);
  // The document is freed before the status is checked, so the handle is released even when
  // writing fails.
  if (written != CDOC_OK)
    return toolopt::fail(usage, "cannot write " + out + " (status " + std::to_string(written) + ")");
  return 0;
}
