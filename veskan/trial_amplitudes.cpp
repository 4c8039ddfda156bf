// Out-of-place amplitude update of a trial (one pass: read the accepted sums, write the trial).
#include "trial_amplitudes.hpp"

#include "libutil.hpp"

namespace veskan {

namespace {
// The constant sqrt(2/pi), folded into the per-atom factor c together with the atom's volume and
// sign.
constexpr double sqrt_two_over_pi = 0.7978845608028654;
}

void amplitudes_add_atom_from(amplitude_sums& out, const amplitude_sums& in, const atom_amplitudes& a, int sign) {
  const int lmax = in.lmax;
  const int n = in.grid_points;
  // One block of n grid values per (l, m) term. Block idx starts at n * idx, which is the layout
  // the loops below walk.
  const std::size_t size = static_cast<std::size_t>(n) * amplitude_terms(lmax);
  // Any shape mismatch stops the run before the loops could index past the atom's tables or the
  // input sums.
  if (a.lmax != lmax || atom_amplitudes_grid_points(a) != n || in.re.size() != size)
    die_detail("internal error", "amplitude tables and sums differ in shape");
  // Storage of the right size is reused as it is; every element is overwritten below, so its old
  // contents never matter.
  if (out.re.size() != size) {
    out.re.assign(size, 0.0);
    out.im.assign(size, 0.0);
  }
  out.lmax = lmax;
  out.grid_points = n;
  // With sign = -1 the same pass removes the atom, for example one leaving the particle.
  const double c = a.volume * sign * sqrt_two_over_pi;
  const double* radial = a.radial->data();
  const double* __restrict src_re = in.re.data();
  const double* __restrict src_im = in.im.data();
  double* __restrict re = out.re.data();
  double* __restrict im = out.im.data();
  for (int l = 0; l <= lmax; ++l) {
    const double* __restrict jl = radial + static_cast<std::size_t>(n) * l;
    for (int m = 0; m <= l; ++m) {
      // Triangular index over m = 0..l; for example, l = 2, m = 1 gives 2*3/2 + 1 = 4.
      const int idx = l * (l + 1) / 2 + m;
      const double hr = a.harmonics[idx].real(), hi = a.harmonics[idx].imag();
      double wr, wi;
      // Multiplies the harmonic by i^l without complex arithmetic. For l % 4 = 1, (hr + i hi) * i
      // = -hi + i hr.
      switch (l % 4) {
        case 0: wr = hr; wi = hi; break;
        case 1: wr = -hi; wi = hr; break;
        case 2: wr = -hr; wi = -hi; break;
        default: wr = hi; wi = -hr; break;
      }
      const std::size_t offset = static_cast<std::size_t>(n) * idx;
      for (int k = 0; k < n; ++k) {
        const double t = c * jl[k];
        re[offset + k] = src_re[offset + k] + wr * t;
        im[offset + k] = src_im[offset + k] + wi * t;
      }
    }
  }
}

}  // namespace veskan
