// "Nice" axis ticks and the label format of one axis.
#pragma once

#include <string>
#include <vector>

// Ticks for the range XMIN..XMAX: the step (0.2, 0.5, 1 or 2 times a power of ten, about five
// steps over the range), the first and last tick, the number of ticks, the digits a label needs
// and the exponent to label with (0 when it would be 1 or -1). IERR is the status of the integral
// part taken for the first tick, or -2 for an empty, reversed or undefined range (then one tick at
// XMIN with STEP 0).
void J06RTIC(double XMIN, double XMAX, double& STEP, double& FIRST, double& LAST, int& IEXP, int& NTICK, int& NDIG,
             int& IERR);

// The ticks TV(1..NT) of the axis whose limits divided by 10^IE are TMIN..TMAX; TMIN and TMAX come
// back multiplied by 10^IE. W, D and FMT ("(Fw.d)", in a text of 20) are the width, the decimals
// and the format of the labels; with |IE| >= 3 the labels are in units of 10^IE and a non-zero
// STEP0 (the label step) is divided by 10^IE too. STEP0 = 0 chooses the label step itself.
void TICS(double& TMIN, double& TMAX, std::vector<double>& TV, int& NT, int IE, double& STEP0, int& W,
          std::string& FMT, int& D);
