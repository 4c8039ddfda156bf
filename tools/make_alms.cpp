// make_alms: writes the Alms file of partial amplitudes of a set of atoms, and the PDB file of the
// same atoms, for tests and for users who want amplitudes of their own bodies. The atoms come from
// a generated body or from the ATOM and HETATM records of a PDB file, read as the programs read
// them (heavy atoms, no water, at most 50000); the amplitudes are taken about the atoms' mean, every
// atom scattering with the same factor at all s. The Alms title is the PDB file's name, so the
// programs find the atoms from the amplitudes. s runs from 0 to --s-max in --s-points equal steps.
// make_alms --help lists the options with their ranges and defaults.
#include <string>
#include <vector>

#include "body_amplitudes.hpp"
#include "format.hpp"
#include "pdbfile.hpp"
#include "stop.hpp"
#include "status.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

constexpr int pdb_unit = 4;
constexpr int max_atoms = 50000;
constexpr std::size_t max_title_length = 30;
constexpr long long max_helix_atoms = 6667;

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

const toolopt::Usage usage = {
    "make_alms",
    "--out=FILE.alm (--pdb=FILE.pdb | --body=BODY) [options]",
    {"Writes the Alms file of the partial amplitudes of the atoms of a PDB file or of a generated body",
     "(and that body's PDB file); the Alms title is the PDB file's name as given, 30 characters at most."},
    {
        {"out", toolopt::Kind::text, "FILE.alm", "", "the Alms file to write", {}, true},
        {"pdb", toolopt::Kind::text, "FILE.pdb", "", "the atoms: ATOM and HETATM records; the name is the title", {},
         false, "none: give --body"},
        {"body", toolopt::Kind::choice, "dimer|ring|helix|ball", "", "a generated body instead of --pdb"},
        {"count", toolopt::Kind::whole, "N", "12", "atoms of the ring, helix (at most 6667) or ball",
         {"1", "50000"}},
        {"size", toolopt::Kind::real, "D", "10", "dimer distance, ring or ball radius, Angstrom", {"0", "999"}},
        {"pdb-out", toolopt::Kind::text, "FILE.pdb", "", "the generated body's PDB file, named by the title", {},
         false, "BODY.pdb"},
        {"lm", toolopt::Kind::whole, "L", "14", "order of harmonics", {"0", "40"}},
        {"s-points", toolopt::Kind::whole, "N", "51", "s points from 0 to --s-max", {"2", "256"}},
        {"s-max", toolopt::Kind::real, "S", "0.5", "the last s, 1/Angstrom", {"0.001", "2"}},
        {"factor", toolopt::Kind::real, "F", "1", "what every atom scatters, at every s", {"0.001", "1000"}},
    },
    {}};

}  // namespace

int run(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> options = toolopt::parse(usage, argc, argv, status);
  if (!options) return status;
  const long long lm = options->whole("lm"), ns = options->whole("s-points"), count = options->whole("count");
  const double s_max = options->real("s-max"), factor = options->real("factor"), size = options->real("size");
  // A helix rises 1.5 Angstrom an atom from z = 0: beyond 6667 atoms its z no longer fits the PDB columns.
  if (options->text("body") == "helix" && count > max_helix_atoms)
    return options->refuse("count", "a helix of at most " + std::to_string(max_helix_atoms) + " atoms expected");
  if (options->given("pdb") == options->given("body"))
    return options->misuse(options->given("pdb") ? "--pdb and --body exclude each other"
                                                 : "give the atoms: --pdb=FILE.pdb or --body=BODY");
  // The title names the PDB file, and the programs read 30 characters of it.
  for (const char* name : {"pdb", "pdb-out"})
    if (options->text(name).size() > max_title_length)
      return options->refuse(name, "the Alms title that names it holds at most 30 characters");

  std::vector<body::Atom> atoms;
  std::string pdb_name;
  if (options->given("pdb")) {
    pdb_name = options->text("pdb");
    if (!read_pdb_atoms(pdb_name, atoms)) return toolopt::fail(usage, "cannot open " + pdb_name);
  } else {
    body::generate(options->text("body"), int(count), size, atoms);
    pdb_name = options->given("pdb-out") ? options->text("pdb-out") : options->text("body") + ".pdb";
    if (int written = body::write_pdb_file(pdb_name, atoms); written != rt::ok)
      return toolopt::cannot_write(usage, pdb_name, written);
  }

  std::vector<double> s(static_cast<std::size_t>(ns));
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = s.size() > 1 ? s_max * double(k) / double(s.size() - 1) : 0.0;
  const auto a = body::amplitudes(atoms, factor, int(lm), s);
  const std::string out = options->text("out");
  if (int written = body::write_alms_file(out, pdb_name, int(lm), s, a); written != rt::ok)
    return toolopt::cannot_write(usage, out, written);
  rt::write_line(rt::output_unit, rt::format("(A,I0,A,I0,A,I0,A)", {out + ": ", int(atoms.size()),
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
