// The incomplete gamma function Q(a, x) = 1 - P(a, x) by its series or its continued fraction,
// and ln Gamma (Numerical Recipes' gammq, gser, gcf, gammln). GAMMLN's absolute error is below
// 2e-10 for XX > 0 (Lanczos, six terms), and so is the relative error of Q and P, whose series and
// continued fraction converge to 3e-16.
#pragma once

// Q(A, X): the series below X = A + 1, the continued fraction from there. X < 0 or A <= 0 writes
// " GAMMQ ---E- Bad arguments." and gives a not-a-number.
double GAMMQ(double A, double X);
// GAMSER = P(A, X) by its series (at most 100 terms), GLN = ln Gamma(A). X < 0 writes a message
// and gives 0; no convergence writes a message and keeps the last partial sum.
void GSER(double& GAMSER, double A, double X, double& GLN);
// GAMMCF = Q(A, X) by the continued fraction (modified Lentz, at most 200 terms), GLN = ln Gamma(A).
void GCF(double& GAMMCF, double A, double X, double& GLN);
// ln Gamma(XX) for XX > 0 by Lanczos' approximation.
double GAMMLN(double XX);
