// The global factorial table read by the amplitude rotation, the shift along z and the
// dummy-residue amplitudes: n!, (2n+1)!!, ln n! for n = 0..105 and the powers i^n, n = 0..40.
#pragma once

#include <complex>

struct FactorTable {
  double fact[106];                // n!
  double dfact[106];               // (2n+1)!!: 1, 3, 15, 105, ...
  double lnfact[106];              // ln n!
  std::complex<double> ipow[41];   // i^n
};

extern FactorTable FACTOR;

// Fills FACTOR (every call refills all four columns).
void CFACT();
