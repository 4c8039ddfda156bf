// A small two-domain protein for the tests of trelk8e's run: two helical domains of 10 residues
// (their PDB and Alms files), joined by a loop of 5 dummy residues and carrying tails of 3 and 2,
// the initial structure of the whole chain, a data file of the true model (a Debye sum over all
// CA positions with one form factor), and the command file and console answers of a run.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "body_amplitudes.hpp"
#include "initial_structure.hpp"
#include "units.hpp"

namespace trelk_testing {

struct Protein {
  std::vector<body::Atom> ca;   // the whole chain
  std::vector<int> code;        // model codes
  int n() const { return static_cast<int>(ca.size()); }
};

// Residues: 1-3 tail, 4-13 domain 1, 14-18 loop, 19-28 domain 2, 29-30 tail. The domains are
// helices along x; the loop and the tails are straight runs of 3.8 Angstrom steps off them.
inline Protein make_protein() {
  Protein p;
  std::vector<body::Atom> helix;
  body::generate("helix", 10, 0.0, helix);
  auto add = [&](body::Atom a, int code) {
    p.ca.push_back(a);
    p.code.push_back(code);
  };
  const body::Atom h0 = helix.front();
  for (int i = 3; i >= 1; --i) add({h0.x - 3.8 * i, h0.y, h0.z}, 0);
  for (const body::Atom& a : helix) add(a, 3);
  const body::Atom e1 = p.ca.back();
  for (int i = 1; i <= 5; ++i) add({e1.x + 3.8 * i * 0.6, e1.y + 3.8 * i * 0.8, e1.z}, 0);
  const body::Atom l5 = p.ca.back();
  const double dx = l5.x + 3.8 * 0.6 - helix.front().x, dy = l5.y + 3.8 * 0.8 - helix.front().y;
  for (const body::Atom& a : helix) add({a.x + dx, a.y + dy, a.z}, 3);
  const body::Atom e2 = p.ca.back();
  for (int i = 1; i <= 2; ++i) add({e2.x + 3.8 * i, e2.y, e2.z}, 0);
  return p;
}

// The atoms of residues first..last (1-based).
inline std::vector<body::Atom> residues(const Protein& p, int first, int last) {
  return std::vector<body::Atom>(p.ca.begin() + first - 1, p.ca.begin() + last);
}

inline std::vector<double> grid(int ns, double smax) {
  std::vector<double> s(ns);
  for (int k = 0; k < ns; ++k) s[k] = smax * k / (ns - 1);
  return s;
}

// Writes domain k's PDB file domk.pdb and Alms file domk.alm (title "domk.pdb").
inline void write_domain(const Protein& p, int k, int first, int last, int lm = 8) {
  const std::string pdb = "dom" + std::to_string(k) + ".pdb";
  const std::vector<body::Atom> atoms = residues(p, first, last);
  body::write_pdb_file(pdb, atoms);
  body::write_alms_file("dom" + std::to_string(k) + ".alm", pdb, lm, grid(41, 0.4),
                        body::amplitudes(atoms, 10.0, lm, grid(41, 0.4)));
}

inline void write_structure(const Protein& p, const std::string& name) {
  std::ofstream out(name);
  for (int i = 0; i < p.n(); ++i) {
    const double xyz[3] = {p.ca[i].x, p.ca[i].y, p.ca[i].z};
    out << initial_structure_record(i + 1, "ALA", xyz, p.code[i]) << "\n";
  }
}

// A data file of the Debye sum of the chain's CA positions (factor 10), errors 1 %.
inline void write_data(const Protein& p, const std::string& name, int points = 40, double smax = 0.3) {
  std::vector<double> s(points);
  for (int k = 0; k < points; ++k) s[k] = smax * (k + 1) / points;
  const std::vector<double> i = body::debye(p.ca, 10.0, s);
  std::ofstream out(name);
  out << "synthetic two-domain protein\n";
  for (int k = 0; k < points; ++k) out << s[k] << " " << i[k] << " " << 0.01 * i[k] << "\n";
}

// All the files of a run of the two-domain protein in the working folder.
inline void write_run_files(const Protein& p) {
  write_structure(p, "initial.pdb");
  write_domain(p, 1, 4, 13);
  write_domain(p, 2, 19, 28);
  write_data(p, "protein.dat");
  std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
}

// The console answers of a command-file run (Expert): initial structure, multiplier, three loops'
// targets and weights, symmetry, five weights, no conditions, two fixed flags.
inline std::string console_answers(const std::string& symmetry = "", const std::string& fix = "N\nN\n") {
  return "initial.pdb\n\n" + std::string(6, '\n') + symmetry + "\n" + std::string(5, '\n') + "\n" + fix;
}

}  // namespace trelk_testing
