// The Fibonacci grid of nearly uniform directions on the sphere.
#pragma once

// Fills THETA(1..N), PHI(1..N) with the N = F(K+1) + 1 directions of the Fibonacci grid of order K.
// NMAX is the size of the caller's arrays; stops the run when F(K+1) >= NMAX.
void FIBGRD(int K, int& N, double* THETA, double* PHI, int NMAX);
