// Straight-line least-squares fit y = A + B x (Numerical Recipes' fit). X, Y, SIG point at the
// first of NDATA values.
#pragma once

// With MWT not 0 each point has the weight 1/SIG^2 and Q is the goodness of fit
// GAMMQ((NDATA - 2)/2, CHI2/2); with MWT = 0 the weights are 1, SIG is not read (it may be null),
// SIGA and SIGB are scaled by the scatter sqrt(CHI2/(NDATA - 2)) and Q = 1.
void FIT(const double* X, const double* Y, int NDATA, const double* SIG, int MWT, double& A, double& B,
         double& SIGA, double& SIGB, double& CHI2, double& Q);
