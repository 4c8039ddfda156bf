// make_prax: writes prax result files of bodies whose answer is known, for tests.
// The sphere has the exact distance distribution p(r) = r^2 (1 - 3r/(4R) + r^3/(16R^3)) on
// [0, 2R]; ellipsoids, cylinders and two-sphere dumbbells take p(r) from the histogram of pair
// distances of points placed uniformly inside (scaled to the same norm: integral of p = V/(4 pi)).
// The regularised curve is I(s) = 4 pi * integral p(r) sinc(sr) dr (trapezoid) from s = 0; the
// measured points are the tail of that grid with seeded Gaussian noise of about 1 %.
//
//   make_prax --body=sphere|ellipsoid|cylinder|dumbbell --out=FILE [--radius=R] [--axes=a,b,c]
//             [--height=H] [--distance=D] [--s-points=N] [--measured=M] [--s-max=S]
//             [--r-points=K] [--mc-points=P] [--seed=N] [--nm] [--title=TEXT]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "curvedoc.h"

namespace {

constexpr double pi = 3.14159265358979323846;

struct Options {
  std::map<std::string, std::string> values;
  std::string get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  double number(const std::string& key, double fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
  }
};

struct Vec {
  double x, y, z;
};

// A body: its largest extent, volume and a uniform point inside.
struct Body {
  std::string name;
  double dmax = 0, volume = 0;
  double radius = 0, height = 0, distance = 0;
  double axes[3] = {0, 0, 0};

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
  double dr = body.dmax / (r_points - 1);
  std::vector<double> p(r_points, 0.0);
  for (int i = 0; i < mc_points; ++i) {
    for (int j = i + 1; j < mc_points; ++j) {
      double dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y, dz = pts[i].z - pts[j].z;
      double t = std::sqrt(dx * dx + dy * dy + dz * dz) / dr;
      int k = static_cast<int>(t);
      if (k >= r_points - 1) {
        p[r_points - 1] += 1.0;
        continue;
      }
      p[k] += (k + 1) - t;
      p[k + 1] += t - k;
    }
  }
  return p;
}

double trapezoid(const std::vector<double>& r, const std::vector<double>& f) {
  double sum = 0;
  for (std::size_t i = 1; i < r.size(); ++i) sum += 0.5 * (f[i] + f[i - 1]) * (r[i] - r[i - 1]);
  return sum;
}

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

// A standard normal deviate by Box-Muller from the raw generator (the same on every library).
double gaussian(std::mt19937_64& rng) {
  double u1 = (static_cast<double>(rng() >> 11) + 0.5) * 0x1.0p-53;
  double u2 = static_cast<double>(rng() >> 11) * 0x1.0p-53;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
}

std::string real_text(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

int fail(const std::string& text) {
  std::fprintf(stderr, "make_prax: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) return fail("unexpected argument " + arg);
    std::size_t eq = arg.find('=');
    opt.values[arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2)] =
        eq == std::string::npos ? "" : arg.substr(eq + 1);
  }
  std::string out = opt.get("out", "");
  if (out.empty()) return fail("--out=FILE is required");

  Body body;
  body.name = opt.get("body", "sphere");
  body.radius = opt.number("radius", 25.0);
  if (body.name == "sphere") {
    body.dmax = 2 * body.radius;
    body.volume = 4.0 / 3.0 * pi * std::pow(body.radius, 3);
  } else if (body.name == "ellipsoid") {
    std::string axes = opt.get("axes", "30,20,10");
    if (std::sscanf(axes.c_str(), "%lf,%lf,%lf", &body.axes[0], &body.axes[1], &body.axes[2]) != 3)
      return fail("--axes=a,b,c expected");
    body.dmax = 2 * std::max({body.axes[0], body.axes[1], body.axes[2]});
    body.volume = 4.0 / 3.0 * pi * body.axes[0] * body.axes[1] * body.axes[2];
  } else if (body.name == "cylinder") {
    body.height = opt.number("height", 60.0);
    body.dmax = std::sqrt(4 * body.radius * body.radius + body.height * body.height);
    body.volume = pi * body.radius * body.radius * body.height;
  } else if (body.name == "dumbbell") {
    body.distance = opt.number("distance", 3 * body.radius);
    if (body.distance < 2 * body.radius) return fail("the two spheres of a dumbbell must not overlap");
    body.dmax = body.distance + 2 * body.radius;
    body.volume = 8.0 / 3.0 * pi * std::pow(body.radius, 3);
  } else {
    return fail("unknown body " + body.name);
  }

  int s_points = static_cast<int>(opt.number("s-points", 100));
  int measured = static_cast<int>(opt.number("measured", 80));
  int r_points = static_cast<int>(opt.number("r-points", 51));
  int mc_points = static_cast<int>(opt.number("mc-points", 3000));
  double s_max = opt.number("s-max", 0.3);
  uint64_t seed = static_cast<uint64_t>(opt.number("seed", 1));
  bool nanometre = opt.values.count("nm") > 0;
  if (s_points < 2 || measured < 1 || measured > s_points || r_points < 3 || mc_points < 2 || !(s_max > 0))
    return fail("bad grid sizes");

  // p(r) on r_i = i dr, in Angstrom.
  std::vector<double> r(r_points), p(r_points);
  for (int i = 0; i < r_points; ++i) r[i] = body.dmax * i / (r_points - 1);
  if (body.name == "sphere") {
    double R = body.radius;
    for (int i = 0; i < r_points; ++i)
      p[i] = r[i] * r[i] * (1 - 3 * r[i] / (4 * R) + std::pow(r[i], 3) / (16 * R * R * R));
  } else {
    p = histogram_pr(body, r_points, mc_points, seed);
    p.front() = 0.0;
    p.back() = 0.0;
  }
  double norm = body.volume / (4 * pi) / trapezoid(r, p);
  if (body.name != "sphere")
    for (double& v : p) v *= norm;
  std::vector<double> pr2(r_points);
  for (int i = 0; i < r_points; ++i) pr2[i] = p[i] * r[i] * r[i];
  double rg = std::sqrt(trapezoid(r, pr2) / (2 * trapezoid(r, p)));
  double i0 = 4 * pi * trapezoid(r, p);

  // The curve, then everything in nanometres when asked: the intensities keep their scale, so
  // p(r) per nanometre is ten times p(r) per Angstrom.
  std::vector<double> s(s_points), intensity(s_points), f(r_points);
  for (int k = 0; k < s_points; ++k) {
    s[k] = s_max * k / (s_points - 1);
    for (int i = 0; i < r_points; ++i) f[i] = p[i] * sinc(s[k] * r[i]);
    intensity[k] = 4 * pi * trapezoid(r, f);
  }
  double length_scale = nanometre ? 0.1 : 1.0;
  double dmax = body.dmax * length_scale;
  rg *= length_scale;
  for (double& v : r) v *= length_scale;
  for (double& v : s) v /= length_scale;
  for (double& v : p) v /= length_scale;

  int32_t doc = cdoc_document_create();
  std::string title = opt.get("title", body.name + " generated by make_prax");
  cdoc_document_add_property(doc, "title", title.c_str());
  cdoc_document_add_property(doc, "parent", "make_prax");
  cdoc_document_add_property(doc, "real-space-range", real_text("%.4f", dmax).c_str());
  cdoc_document_add_property(doc, "real-space-rg", real_text("%.6E", rg).c_str());
  cdoc_document_add_property(doc, "real-space-i0", real_text("%.6E", i0).c_str());
  int32_t exp = cdoc_document_add_curve(doc, "", CDOC_EXPERIMENTAL);
  int32_t reg = cdoc_document_add_curve(doc, "", CDOC_REGULARISED);
  int32_t scaled = cdoc_document_add_curve(doc, "", CDOC_REGULARISED_DATA_SCALE);
  int32_t dist = cdoc_document_add_curve(doc, "", CDOC_DISTANCE_DISTRIBUTION);
  std::mt19937_64 noise(seed + 1);
  for (int k = 0; k < s_points; ++k) {
    cdoc_curve_add_data(reg, s[k], 0.0, intensity[k], 0.0);
    if (k < s_points - measured) continue;
    double sigma = 0.01 * std::fabs(intensity[k]);
    cdoc_curve_add_data(exp, s[k], 0.0, intensity[k] + sigma * gaussian(noise), sigma);
    cdoc_curve_add_data(scaled, s[k], 0.0, intensity[k], 0.0);
  }
  double p_max = 0;
  for (double v : p) p_max = std::max(p_max, v);
  for (int i = 0; i < r_points; ++i) cdoc_curve_add_data(dist, r[i], 0.0, p[i], 0.01 * p_max);
  int32_t status = cdoc_document_write(doc, out.c_str(), "ombra-out");
  cdoc_document_free(doc);
  if (status != CDOC_OK) return fail("cannot write " + out + " (status " + std::to_string(status) + ")");
  return 0;
}
