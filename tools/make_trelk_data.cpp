// make_trelk_data: a synthetic scattering curve of a multidomain protein for trelk8e, with a known
// answer. Reads an initial structure (pre_trelk's output), makes the "true" model by turning every
// residue after the pivot residue rigidly about it (a pivot move of the chain), and writes the
// curve of that model as trelk8e sees one: every residue one scattering centre at its CA, a domain
// residue (model code 3) with the constant factor of its Alms file, a dummy residue with the
// averaged residue form factor times the square root of its correction curve. Errors are 2 % of
// the intensity, and the intensity carries 1 % noise from a fixed seed.
// make_trelk_data --help lists its arguments with their ranges and defaults.
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "euler.hpp"
#include "formfactors.hpp"
#include "format.hpp"
#include "initial_structure.hpp"
#include "regrid.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

constexpr int unit = 4;
constexpr int max_residues = 50000;
constexpr int points = 60;
constexpr double s_first = 0.01, s_last = 0.30;

const toolopt::Usage usage = {
    "make_trelk_data",
    "INITIAL.pdb OUT.dat TRUTH.pdb [PIVOT [ANGLE [FACTOR]]]",
    {"Turns the chain of an initial structure about residue PIVOT and writes the curve of the turned",
     "chain as trelk8e sees one (2 % errors, 1 % seeded noise) and the turned chain itself."},
    {},
    {
        {"INITIAL.pdb", toolopt::Kind::text, "", "", "the initial structure, as pre_trelk writes it", {}, true},
        {"OUT.dat", toolopt::Kind::text, "", "", "the data file to write", {}, true},
        {"TRUTH.pdb", toolopt::Kind::text, "", "", "the turned chain to write", {}, true},
        {"PIVOT", toolopt::Kind::whole, "", "", "the residue the chain turns at, before the last", {"1", "49999"},
         false, "the middle residue"},
        {"ANGLE", toolopt::Kind::real, "", "90", "the turn about the y axis, degrees", {"-360", "360"}},
        {"FACTOR", toolopt::Kind::real, "", "10", "what every domain residue scatters", {"0.001", "1000"}},
    }};

int run(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> options = toolopt::parse(usage, argc, argv, status);
  if (!options) return status;
  const std::string initial = options->text("INITIAL.pdb"), out = options->text("OUT.dat"),
                    truth = options->text("TRUTH.pdb");
  std::vector<double> xyz(3 * max_residues);
  std::vector<int> code(max_residues), code2(max_residues), nnb(max_residues), inb(5 * max_residues);
  int n = 0;
  double centre[3], rmax = 0.0, ratom = 0.0;
  if (rt::open_unit(unit, initial, {rt::FileStatus::old, rt::Action::read}) != rt::ok)
    return toolopt::fail(usage, "cannot open " + initial);
  LOADAM("READ", unit, n, max_residues, centre, rmax, xyz.data(), code.data(), code2.data(), nnb.data(), inb.data(),
         ratom);
  rt::close_unit(unit);
  // Its domains are what the curve is made for: a chain of dummy residues alone is no such protein.
  if (std::find(code.begin(), code.begin() + n, 3) == code.begin() + n)
    return toolopt::fail(usage, initial + " holds no domain: no residue has the model code 3");
  std::vector<std::string> names(n, "ALA");
  if (rt::open_unit(unit, initial, {rt::FileStatus::old, rt::Action::read}) == rt::ok) {
    std::string line;
    for (int i = 0; i < n && rt::read_line(unit, line) == rt::ok;)
      if (line.compare(0, 4, "ATOM") == 0 && line.size() >= 20) names[i++] = line.substr(17, 3);
    rt::close_unit(unit);
  }

  const long long pivot = options->given("PIVOT") ? options->whole("PIVOT") : n / 2;
  const double angle = options->real("ANGLE"), factor = options->real("FACTOR");
  if (pivot < 1 || pivot >= n) return options->refuse("PIVOT", "a residue from 1 to " + std::to_string(n - 1) + " expected");
  const int p = static_cast<int>(pivot);

  // The true model: residues p+1..n turned about CA(p) by the angle about y.
  double r[9];
  EULROT(0.0, angle * 0.017453292519943295, 0.0, r);
  const double* c = &xyz[3 * (p - 1)];
  const double cx = c[0], cy = c[1], cz = c[2];
  for (int i = p; i < n; ++i) {
    double d[3] = {xyz[3 * i] - cx, xyz[3 * i + 1] - cy, xyz[3 * i + 2] - cz}, y[3];
    MATVEC(r, 3, 3, 3, 0, d, y);
    xyz[3 * i] = cx + y[0];
    xyz[3 * i + 1] = cy + y[1];
    xyz[3 * i + 2] = cz + y[2];
  }
  if (rt::open_unit(unit, truth, {rt::FileStatus::replace, rt::Action::write}) != rt::ok)
    return toolopt::cannot_write(usage, truth);
  for (int i = 0; i < n; ++i) rt::write_line(unit, initial_structure_record(i + 1, names[i], &xyz[3 * i], code[i]));
  if (const int status = rt::close_unit(unit); status != rt::ok) return toolopt::cannot_write(usage, truth, status);

  // Form factors: the averaged residue and its correction on the curve's s values.
  std::vector<double> ffs(form_factor_column), ff(form_factor_column * form_factor_curves), corr(form_factor_column);
  FFSTORE(ffs.data(), ff.data(), corr.data(), 'A');
  std::vector<double> s(points), f_dummy(points), c_dummy(points);
  for (int k = 0; k < points; ++k) s[k] = s_first + (s_last - s_first) * k / (points - 1);
  REGRID(form_factor_points, ffs.data(), ff.data() + (form_factor_curves - 1) * form_factor_column, points, s.data(),
         f_dummy.data());
  REGRID(form_factor_points, ffs.data(), corr.data(), points, s.data(), c_dummy.data());

  std::mt19937 gen(20071220);
  std::normal_distribution<double> noise(0.0, 0.01);
  if (rt::open_unit(unit, out, {rt::FileStatus::replace, rt::Action::write}) != rt::ok)
    return toolopt::cannot_write(usage, out);
  rt::write_line(unit, "Synthetic two-domain protein, chain turned at residue " + std::to_string(p));
  for (int k = 0; k < points; ++k) {
    const double fd = f_dummy[k] * std::sqrt(c_dummy[k]);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      const double fi = code[i] == 0 ? fd : factor;
      for (int j = 0; j < n; ++j) {
        const double fj = code[j] == 0 ? fd : factor;
        const double d = std::sqrt(DIST2(&xyz[3 * i], &xyz[3 * j]));
        const double x = s[k] * d;
        sum += fi * fj * (x < 1e-12 ? 1.0 : std::sin(x) / x);
      }
    }
    const double value = sum * (1.0 + noise(gen));
    rt::write_formatted(unit, "(3E14.6)", {s[k], value, 0.02 * sum});
  }
  if (const int status = rt::close_unit(unit); status != rt::ok) return toolopt::cannot_write(usage, out, status);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const rt::Stop& s) {
    return rt::finish_stop(s);
  }
}
