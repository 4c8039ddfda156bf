// Guinier estimate: radius of gyration and forward scattering from a weighted straight line through
// ln(s^k I(s)) against s^2 over the first points of a curve, k = 0 for a globular particle, 1 for
// a rod (cross-section radius) and 2 for a flat particle (thickness).
#pragma once

// N, S, AI, SIG: the curve (S ascending). NRG: number of leading points to fit, 0 to have it found
// from a first fit over 10 points (s Rg < 1.3); it is kept within 5..min(N, 500) with a warning
// line and returned. ITYPE: 0 globular, 1 rod, 2 flat. Results: RG (negative when the final slope
// is positive), its error ERRRG, I0 and ERRI0, and PROB, the fit's probability, -1 for a failure
// (ITYPE not 0..2 with its error line, a positive first slope, or fewer than 5 points with an error
// line) with the other results 0. The fit is weighted by 1/SY^2 only when every point has SIG > 0.
void ESTRG(int N, const double* S, const double* AI, const double* SIG, int& NRG, int ITYPE, double& RG,
           double& ERRRG, double& I0, double& ERRI0, double& PROB);
