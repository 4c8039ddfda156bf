// Chain generators: CA chains of 3.8 Angstrom steps from the origin. GENCHAIN grows a random walk
// whose steps point along directions of the Fibonacci grid, with optional stretches of ideal helix
// or strand; GENLOOP builds a planar zigzag of a given number of steps ending on a given point.
// Chains are W(3, N) by columns: point p at W[3(p - 1)] .. W[3(p - 1) + 2]. No clash is tested.
#pragma once

inline constexpr double ca_step = 3.8;        // CA-CA distance in Angstrom
inline constexpr int template_points_max = 40;  // points of the helix and strand templates

// Fills W(1..N): W(1) the origin, then stretches and coil steps until point N. ISEED the random
// generator's seed (in/out); IHB/IHE and ISB/ISE the first and last residues of the NHEL helices
// and NSTR strands (arrays from element 1 at index 0); NSEQMAX the template points to build (at
// most 40, else the run stops).
void GENCHAIN(int N, double* W, const double* THETA, const double* PHI, int NDIR, int NHEL, const int* IHB,
              const int* IHE, int NSTR, const int* ISB, const int* ISE, int& ISEED, int NSEQMAX);

// Fills W(1..N+1), N steps of 3.8 Angstrom from the origin to V (V is used as working storage).
// The zigzag needs |V| < 3.8 N; for one step, or an odd number of steps whose ends are closer than
// one step, the chain first steps sideways and then zigzags to V, every step still 3.8 long.
void GENLOOP(int N, double* W, double* V);
