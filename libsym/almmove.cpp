// Moving amplitudes: rotate into the frame whose z axis is the translation, shift along z there,
// rotate back, in the split layout of the vector kernels.
#include "almmove.hpp"

#include "almrot.hpp"
#include "almshift.hpp"
#include "euler.hpp"
#include "getmat.hpp"
#include "stop.hpp"

namespace {

// The polar coordinates of V; stops the run when the shift table cannot hold the coefficients.
void prepare_shift(int LM, std::span<const int> SEL, int NS, const double* V, double& r, double& theta, double& phi) {
  DECPOL(V, r, theta, phi);
  if (!shift_table_holds(LM, SEL, NS, LM)) rt::stop(" Error: recompute amplitudes with lower LM or NS");
}

// ALMOUT = ALM turned by the matrix M, shifted by r along z and turned back by (-phi, -theta, 0).
void turn_shift_turn_back(const AmplitudeArray& ALM, int LM, std::span<const int> SEL, const double* S, int NS,
                          const double* M, double r, double theta, double phi, AmplitudeArray& ALMOUT) {
  // An output too small for the orders and s points asked is given their shape rather than
  // written past; an input that small cannot be moved.
  if (ALM.lm() < LM || ALM.ns() < NS) rt::stop(" Error: amplitudes to move hold fewer orders or s points than asked");
  if (ALMOUT.lm() < LM || ALMOUT.ns() < NS) ALMOUT.reshape(LM, NS);
  static SplitAmplitudes turned, shifted;
  double a1, b1, g1;
  EULGET(M, a1, b1, g1);
  split_amplitudes(ALM, LM, NS, turned);
  rotate_split(turned, LM, a1, b1, g1);
  int overflow = 0;  // prepare_shift has made sure there is none
  shift_split(turned, LM, SEL, S, NS, r, LM, shifted, overflow);
  rotate_split(shifted, LM, -phi, -theta, 0.0);
  join_amplitudes(shifted, LM, NS, ALMOUT);
}

}  // namespace

void MUTALM(const AmplitudeArray& ALM, int LM, std::span<const int> SEL, const double* S, int NS, double A,
            double B, double G, const double* V, AmplitudeArray& ALMOUT) {
  double r, theta, phi;
  prepare_shift(LM, SEL, NS, V, r, theta, phi);
  double to_z[9], orientation[9], m[9];
  EULROT(0.0, theta, phi, to_z);
  EULROT(A, B, G, orientation);
  MATMAT(3, 3, to_z, orientation, m);
  turn_shift_turn_back(ALM, LM, SEL, S, NS, m, r, theta, phi, ALMOUT);
}

void MUTALM3(const AmplitudeArray& ALM, int LM, std::span<const int> SEL, const double* S, int NS, double A,
             double B, double G, double& T, double& P, double& PSI, const double* V, AmplitudeArray& ALMOUT) {
  double r, theta, phi;
  prepare_shift(LM, SEL, NS, V, r, theta, phi);
  double m1[9], m2[9], rpsi[9], c[9], m[9];
  EULROT(A, B, G, m1);
  EULROT(0.0, theta, phi, m2);
  GETMAT(T, P, PSI, rpsi);
  MATMAT(3, 3, rpsi, m1, c);
  MATMAT(3, 3, m2, c, m);
  EULGET(c, T, P, PSI);
  turn_shift_turn_back(ALM, LM, SEL, S, NS, m, r, theta, phi, ALMOUT);
}
