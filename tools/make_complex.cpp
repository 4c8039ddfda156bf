// make_complex: writes korvel6's bundled example, a synthetic complex of three subunits with known
// answers: for each subunit its PDB file (CA atoms at their true place in the complex) and its
// Alms file (amplitudes about the atoms' mean, order 14, 61 s points up to 0.3 per Angstrom); the
// data files of two constructs (subunits 1-3 and 1-2), the Debye sums of their atoms with 1 %
// errors and seeded noise; and the command file of a run that starts subunits 2 and 3 some
// Angstrom and degrees off their true pose, subunit 1 fixed.
// make_complex --help lists its option.
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "body_amplitudes.hpp"
#include "format.hpp"
#include "status.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

constexpr int lm = 14;
constexpr int grid_points = 61;
constexpr double grid_last = 0.3;
constexpr int data_unit = 4;

struct Subunit {
  std::string name;
  std::vector<body::Atom> atoms;  // at their true place
};

// A ball of n points stretched along the axes, then moved to its place.
std::vector<body::Atom> body_of(const char* kind, int n, double size, const double (&stretch)[3],
                                const double (&place)[3]) {
  std::vector<body::Atom> atoms;
  body::generate(kind, n, size, atoms);
  const body::Atom centre = body::mean(atoms);
  for (body::Atom& a : atoms) {
    a.x = (a.x - centre.x) * stretch[0] + place[0];
    a.y = (a.y - centre.y) * stretch[1] + place[1];
    a.z = (a.z - centre.z) * stretch[2] + place[2];
  }
  return atoms;
}

int write_data_file(const std::string& path, const std::string& title, const std::vector<body::Atom>& atoms,
                    unsigned seed) {
  std::vector<double> s;
  for (int j = 0; j < 60; ++j) s.push_back(0.012 + 0.0045 * j);
  const std::vector<double> intensity = body::debye(atoms, 1.0, s);
  std::mt19937 gen(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (int status = rt::open_unit(data_unit, path, options); status != rt::ok) return status;
  rt::write_line(data_unit, title);
  for (std::size_t j = 0; j < s.size(); ++j) {
    const double error = 0.01 * intensity[j];
    rt::write_formatted(data_unit, "(3E14.6)", {s[j], intensity[j] + error * noise(gen), error});
  }
  return rt::close_unit(data_unit);
}

const toolopt::Usage usage = {
    "make_complex",
    "[--out=FOLDER]",
    {"Writes korvel6's example: a.pdb, b.pdb, c.pdb and their Alms files a.alm, b.alm, c.alm (order 14, 61",
     "s points up to 0.3), the data files complex.dat and pair.dat and the command file complex.cmd."},
    {{"out", toolopt::Kind::text, "FOLDER", ".", "the folder to write in"}},
    {}};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> values = toolopt::parse(usage, argc, argv, status);
  if (!values) return status;
  const std::string folder = values->text("out");
  const std::vector<Subunit> subunits = {
      {"a", body_of("ball", 150, 15.0, {1.3, 0.9, 0.8}, {-17.0, 0.0, 0.0})},
      {"b", body_of("ball", 100, 12.0, {0.8, 1.2, 1.0}, {14.0, 0.0, 0.0})},
      {"c", body_of("helix", 30, 0.0, {1.0, 1.0, 1.0}, {-1.0, 16.0, 0.0})},
  };
  std::vector<double> grid;
  for (int k = 0; k < grid_points; ++k) grid.push_back(grid_last * k / (grid_points - 1));
  for (const Subunit& u : subunits) {
    const std::string pdb = u.name + ".pdb";
    // Amplitudes about the atoms' mean: the PDB file keeps the true place, which korvel6 takes as
    // the subunit's centre.
    if (int status = body::write_pdb_file(folder + "/" + pdb, u.atoms); status != rt::ok)
      return toolopt::cannot_write(usage, folder + "/" + pdb, status);
    if (int status = body::write_alms_file(folder + "/" + u.name + ".alm", pdb, lm, grid,
                                           body::amplitudes(u.atoms, 1.0, lm, grid));
        status != rt::ok)
      return toolopt::cannot_write(usage, folder + "/" + u.name + ".alm", status);
  }
  std::vector<body::Atom> all, pair;
  for (const Subunit& u : subunits) all.insert(all.end(), u.atoms.begin(), u.atoms.end());
  for (int k = 0; k < 2; ++k) pair.insert(pair.end(), subunits[k].atoms.begin(), subunits[k].atoms.end());
  if (const int status = write_data_file(folder + "/complex.dat",
                                        "Synthetic complex of subunits a, b and c (Debye sum, 1 % noise)", all, 2026);
      status != rt::ok)
    return toolopt::cannot_write(usage, folder + "/complex.dat", status);
  if (const int status = write_data_file(folder + "/pair.dat", "Synthetic pair of subunits a and b (Debye sum, 1 % noise)",
                                        pair, 2027);
      status != rt::ok)
    return toolopt::cannot_write(usage, folder + "/pair.dat", status);

  // The command file: the core answers in dialogue order, one record each.
  const std::vector<std::string> records = {
      "complex.log",  // log file name: project identificator "comple"
      "3",            // subunits
      "2",            // curves
      "1 3", "complex.dat", "1", "1.0",  // curve 1: construct, data file, angular units, fitting range
      "1 2", "pair.dat", "1", "1.0",     // curve 2
      "a.alm", "0", "0", "0", "-17.0", "0.0", "0.0", "Y",                     // subunit 1, fixed at its place
      "b.alm", "15", "-10", "0", "17.0", "-2.0", "2.0", "N", "4.0", "15.0",   // subunit 2: 4 A and 15-20 degrees off
      "c.alm", "0", "12", "0", "-2.0", "19.0", "2.0", "N", "4.0", "15.0",     // subunit 3: 3.7 A and 12 degrees off
  };
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (rt::open_unit(data_unit, folder + "/complex.cmd", options) != rt::ok)
    return toolopt::cannot_write(usage, folder + "/complex.cmd");
  for (const std::string& r : records) rt::write_line(data_unit, r);
  if (const int status = rt::close_unit(data_unit); status != rt::ok)
    return toolopt::cannot_write(usage, folder + "/complex.cmd", status);
  rt::write_line(rt::output_unit, "make_complex: a.alm a.pdb b.alm b.pdb c.alm c.pdb complex.dat pair.dat complex.cmd in " +
                                      folder);
  return 0;
}
