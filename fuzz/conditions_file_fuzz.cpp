// korvel6's contacts conditions reader on arbitrary file contents, for two subunits of three
// reference atoms in P2 (four copies).
#include "conditions.hpp"
#include "fuzz_support.hpp"
#include "refatoms.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".cnd");
  korvel::RunState state;
  state.symmetry.symbol = "P2";
  state.symmetry.nfold = 2;
  state.symmetry.ntot = 2;
  // Each subunit is three atoms on a line, one apart. Reference atoms are selected before
  // allocate_nodes sizes the node arrays from them.
  for (int k = 0; k < 2; ++k) {
    korvel::Subunit s;
    s.natoms = 3;
    s.atom_names.assign(3, "  CA  GLY A   1 ");
    s.xyz = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    korvel::select_reference_atoms(s);
    state.subunits.push_back(s);
  }
  korvel::allocate_nodes(state);
  try {
    // Only a file read in full is echoed and scored. A Stop raised by the reader or the penalty is
    // caught, so the next input still runs.
    if (korvel::read_conditions(state, file) == korvel::ConditionsRead::read) {
      korvel::echo_conditions(state);
      std::vector<double> penalties;
      korvel::contacts_penalty(state, penalties);
    }
  } catch (const rt::Stop&) {
  }
  // The unit is closed outside the try, so a read stopped midway leaves no open unit for the next
  // input.
  rt::close_unit(korvel::conditions_unit);
  return 0;
}
