// Multipole amplitude arrays A_lm(s) of a body: the packed (l, m >= 0) index, the pair index of
// two subunits, intensity and cross-term sums and the copy of an array.
// An array is sized to its body's highest order and number of s points. Entry (l, m) at s point
// k lies in the row INDXLM(l, m); the s values of one row are contiguous, so the loops over s
// run over consecutive memory.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

inline constexpr int max_amplitude_order = 20;   // highest order l of any array
inline constexpr int max_amplitude_entries = 231;  // packed entries up to (20, 20)
inline constexpr int max_s_points = 256;

class AmplitudeArray {
 public:
  // An array for orders 0..lm (at most 20) and ns s points (at most 256), zero-filled.
  explicit AmplitudeArray(int lm = max_amplitude_order, int ns = max_s_points) { reshape(lm, ns); }
  // Gives the array a new shape, zero-filled; keeps the storage when it is large enough.
  void reshape(int lm, int ns);
  int lm() const { return lm_; }
  int ns() const { return ns_; }
  // Entry at the packed index p = INDXLM(l, m) (1-based) and s point k (1-based).
  std::complex<double>& operator()(int p, int k) { return v_[row_offset(p) + (k - 1)]; }
  const std::complex<double>& operator()(int p, int k) const { return v_[row_offset(p) + (k - 1)]; }
  // The ns values of the packed entry p (1-based).
  std::complex<double>* row(int p) { return v_.data() + row_offset(p); }
  const std::complex<double>* row(int p) const { return v_.data() + row_offset(p); }

 private:
  std::size_t row_offset(int p) const { return static_cast<std::size_t>(p - 1) * ns_; }
  int lm_ = 0;
  int ns_ = 0;
  std::vector<std::complex<double>> v_;
};

// An amplitude array in the layout of the vector kernels (amplitude_kernels.hpp): the real and the
// imaginary parts of each packed entry in rows of their own, stride() values apart, the point
// count rounded up to whole blocks of the kernels. Work storage of the amplitude algebra.
class SplitAmplitudes {
 public:
  // Gives the array the shape of orders 0..lm and ns points, zero-filled, unless it has it already.
  void reshape(int lm, int ns);
  int lm() const { return lm_; }
  int ns() const { return ns_; }
  int stride() const { return stride_; }
  double* re() { return re_.data(); }
  double* im() { return im_.data(); }
  const double* re() const { return re_.data(); }
  const double* im() const { return im_.data(); }

 private:
  int lm_ = -1, ns_ = 0, stride_ = 0;
  std::vector<double> re_, im_;
};
// OUT (reshaped to LM, NS) = the entries l <= LM of the first NS points of IN.
void split_amplitudes(const AmplitudeArray& IN, int LM, int NS, SplitAmplitudes& OUT);
// The entries l <= LM of the first NS points of OUT = those of IN.
void join_amplitudes(const SplitAmplitudes& IN, int LM, int NS, AmplitudeArray& OUT);

// Packed index of (L, M), 1-based: L(L+1)/2 + M + 1.
int INDXLM(int L, int M);
// Index of the subunit pair I > J (1-based): (I-1)(I-2)/2 + J.
int INDXOFF(int I, int J);
// AI(k) = 2 pi^2 sum over l = L1..L2 of (|A_l0|^2 + 2 sum over m > 0 of |A_lm|^2), k = 1..NS.
void INTSUM(const AmplitudeArray& ALM, int L1, int L2, int NS, double* AI);
// AC(k) = 4 pi^2 sum over l = L1..L2 of Re(A1_l0 conj A2_l0) + 2 sum over m > 0 of Re(A1_lm conj A2_lm).
void CROSS(const AmplitudeArray& ALM1, const AmplitudeArray& ALM2, int L1, int L2, int NS, double* AC);
// Copies the entries with l <= LM of the first NS s points from ALM1 to ALM2.
void COPALM(const AmplitudeArray& ALM1, int LM, int NS, AmplitudeArray& ALM2);
