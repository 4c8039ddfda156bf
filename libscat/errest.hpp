// Errors of a curve that came without them: the logarithm of the intensity smoothed twice by the
// sliding cubic, and the residuals of the measured curve against it; errors from the smoothed
// absolute residuals when the runs test takes the residuals for noise, else 3 % of the intensity.
#pragma once

// ERR(1..N) for the curve S (ascending), AI. Returns sum ERR^2 / sum AI^2 for smoothed errors
// (with the line " ERREST ----- Errors estimated by polynimial smoothing"), or -0.0009 when every
// error is 3 % of the intensity (residuals not random, or fewer than 6 points, too few for the
// cubic windows).
double ERREST(int N, const double* S, const double* AI, double* ERR);
