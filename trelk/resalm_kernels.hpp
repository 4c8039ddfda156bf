// The vector kernels of the dummy-residue amplitudes (RESALM1): the terms of a block of residues
// added to the rows of an amplitude array. They are built twice, for every x86-64 processor
// (resalm_kernels.cpp) and for AVX2 without fused multiply-add (resalm_kernels_avx2.cpp), with the
// same operations on every value, so that both give the same bits; simd.hpp chooses at run time.
#pragma once

#include <complex>
#include <cstddef>

inline constexpr int dummy_residue_block = 16;  // residues whose terms one pass over a row adds

// One block of residues, laid out for the row passes (arrays owned by the caller).
struct ResidueBlock {
  int count;            // residues in the block
  std::size_t stride;   // doubles per residue in j and ff: 2 NS, rounded up to a multiple of 4
  const double* x;      // r S(k), residue b at b NS
  const int* at;        // where the Bessel table's piece of x starts in an order's pairs, -1 off the table
  const char* inside;   // every x of the residue lies inside the table
  double* j;            // j_l(r S(k)) of the order at hand, each value twice (for re, im)
  const double* ff;     // the residue's form factor, each value twice
  const double* y;      // Y_lm of packed entry p and residue b as (re, im, re, im) at 4 (p B + b)
};

// The rows a block adds to.
struct BlockRows {
  std::complex<double>* alm;  // packed entry p (0-based) at alm + p stride
  std::size_t stride;
  int lm, ns, nfold;
  bool dihedral;              // l odd, m = 0 is left out
  bool first, last;           // the block is the first (the sums start from 0) or the last
  bool scale;                 // the last block scales the rows by NTOT sqrt(2/pi) i^l
  const std::complex<double>* factor;  // NTOT sqrt(2/pi) i^l, per order
};

struct ResidueKernels {
  // Adds the block's terms (Y_lm j_l(r s)) f(s) to the rows of every (l, m) whose m is a multiple
  // of NFOLD, residue after residue, each row's sums kept in registers; fills block.j order by
  // order from the Bessel table. False when a scaled entry is not a number: the complex product
  // may then give something else, and the caller makes the rows again unscaled.
  bool (*add_block)(ResidueBlock& block, const BlockRows& rows);
};

namespace resalm_baseline {
extern const ResidueKernels kernels;
}
namespace resalm_avx2 {
extern const ResidueKernels kernels;
}
