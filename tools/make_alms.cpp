// make_alms: writes the Alms file of partial amplitudes of a set of atoms, and the PDB file of the
// same atoms, for tests and for users who want amplitudes of their own bodies. The atoms come from
// a generated body or from the ATOM and HETATM records of a PDB file, read as the programs read
// them (heavy atoms, no water, at most 50000); the amplitudes are taken about the atoms' mean, every atom scattering with the same factor at all s.
// The Alms title is the PDB file's name, so the programs find the atoms from the amplitudes.
//
//   make_alms --out=FILE.alm (--body=dimer|ring|helix|ball [--count=N] [--size=D] [--pdb-out=FILE.pdb]
//             | --pdb=FILE.pdb) [--lm=L] [--s-points=N] [--s-max=S] [--factor=F]
// s runs from 0 to S in N equal steps (defaults: L = 14, N = 51, S = 0.5 per Angstrom, F = 1).
#include <map>
#include <string>
#include <vector>

#include "body_amplitudes.hpp"
#include "format.hpp"
#include "pdbfile.hpp"
#include "stop.hpp"
#include "status.hpp"
#include "units.hpp"

namespace {

constexpr int pdb_unit = 4;
constexpr int max_atoms = 50000;

// The heavy atoms of a PDB file, as the programs read them; false when the file does not open.
bool read_pdb_atoms(const std::string& path, std::vector<body::Atom>& atoms) {
  if (rt::open_unit(pdb_unit, path, {rt::FileStatus::old, rt::Action::read}) != rt::ok) return false;
  std::vector<double> xyz(3 * max_atoms);
  int nat = 0, icheck = 0, ierr = 0;
  LOAPDB("READ", pdb_unit, max_atoms, nat, "ALL", false, nullptr, true, xyz, false, {}, icheck, false, {}, false, {},
         ierr);
  rt::close_unit(pdb_unit);
  for (int i = 0; i < nat; ++i) atoms.push_back({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
  return true;
}

int fail(const std::string& text) {
  rt::write_error_line("make_alms: " + text);
  return 1;
}

}  // namespace

int run(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return fail("expected --key=value, got " + arg);
    options[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
  }
  auto number = [&](const std::string& key, double fallback, double& value) {
    value = fallback;
    const auto it = options.find(key);
    return it == options.end() || rt::read_number(it->second, value) == rt::ok;
  };
  double lm = 0, ns = 0, s_max = 0, factor = 0, count = 0, size = 0;
  if (!number("lm", 14, lm) || !number("s-points", 51, ns) || !number("s-max", 0.5, s_max) ||
      !number("factor", 1, factor) || !number("count", 12, count) || !number("size", 10, size))
    return fail("a numeric option does not read as a number");
  if (lm < 0 || lm > 40 || lm != int(lm)) return fail("--lm must be a whole number from 0 to 40");
  if (ns < 1 || ns > 4096 || ns != int(ns)) return fail("--s-points must be a whole number from 1 to 4096");
  if (count < 1 || count > 100000 || count != int(count)) return fail("--count must be a whole number from 1 to 100000");
  if (!options.count("out")) return fail("--out=FILE.alm is required");

  std::vector<body::Atom> atoms;
  std::string pdb_name;
  if (options.count("pdb")) {
    pdb_name = options["pdb"];
    if (!read_pdb_atoms(pdb_name, atoms)) return fail("cannot open " + pdb_name);
  } else {
    if (!body::generate(options.count("body") ? options["body"] : "", int(count), size, atoms))
      return fail("--body must be dimer, ring, helix or ball, or give --pdb=FILE");
    pdb_name = options.count("pdb-out") ? options["pdb-out"] : options["body"] + ".pdb";
    if (int status = body::write_pdb_file(pdb_name, atoms); status != rt::ok)
      return fail("cannot write " + pdb_name + ": " + rt::status_text(status));
  }

  std::vector<double> s(static_cast<std::size_t>(ns));
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = s.size() > 1 ? s_max * double(k) / double(s.size() - 1) : 0.0;
  const auto a = body::amplitudes(atoms, factor, int(lm), s);
  if (int status = body::write_alms_file(options["out"], pdb_name, int(lm), s, a); status != rt::ok)
    return fail("cannot write " + options["out"] + ": " + rt::status_text(status));
  rt::write_line(rt::output_unit, rt::format("(A,I0,A,I0,A,I0,A)", {options["out"] + ": ", int(atoms.size()),
                                                                     " atoms, orders 0..", int(lm), ", ", int(ns),
                                                                     " s points, title " + pdb_name + "."}));
  return 0;
}

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const rt::Stop& s) {
    return rt::finish_stop(s);
  }
}
