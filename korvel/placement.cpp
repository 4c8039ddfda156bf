// Placing a subunit in the model.
#include "placement.hpp"

#include <cmath>

#include "almmove.hpp"
#include "almrot.hpp"
#include "almsym.hpp"
#include "text.hpp"

namespace korvel {

// Icosahedral and cubic groups are chosen by their symbol; every other symbol is treated as cyclic
// or dihedral and symmetrised from nfold and ndih alone.
void symmetrise(const Symmetry& symmetry, int lm, int ns, AmplitudeArray& alm) {
  if (symmetry.icosahedral()) ALMICO(alm, lm, ns);
  else if (symmetry.cubic()) ALMCUB(rt::fixed_text(4, symmetry.symbol), alm, lm, ns);
  else symmetrise_axial(alm, lm, ns, symmetry.nfold, symmetry.ndih);
}

void place_subunit(const RunState& state, Subunit& subunit) {
  const int lm = subunit.lm;
  const int ns = state.ns;
  const auto& angles = subunit.orientation;
  // The array is resized to this subunit's order and the run's grid before anything writes into
  // it, since the subunit's order may be below the order of the grid.
  subunit.amplitudes.reshape(lm, ns);
  // If all three angles are within w0 of zero, the reference amplitudes are copied instead of
  // rotated.
  const bool turned = std::abs(angles[0]) > state.w0 || std::abs(angles[1]) > state.w0 ||
                      std::abs(angles[2]) > state.w0;
  if (turned) ROTALM(subunit.reference, lm, ns, angles[0], angles[1], angles[2], subunit.amplitudes);
  else COPALM(subunit.reference, lm, ns, subunit.amplitudes);
  // MUTALM reads and writes subunit.amplitudes, so the rotate or copy step above must already have
  // filled them.
  MUTALM(subunit.amplitudes, lm, state.selection, state.grid.data(), ns, 0.0, 0.0, 0.0, subunit.position.data(),
         subunit.amplitudes);
  symmetrise(state.symmetry, lm, ns, subunit.amplitudes);
  // The intensity is sized to ns and zeroed before INTSUM writes orders 0..lm into it.
  subunit.intensity.assign(ns, 0.0);
  INTSUM(subunit.amplitudes, 0, lm, ns, subunit.intensity.data());
}

}  // namespace korvel
