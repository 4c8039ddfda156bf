// Both axes of the current plot region with ticks, labels and titles.
#pragma once

#include <string_view>

// The x axis at height YAX and the y axis at XAX over the limits of the region (GRLIMT), each with
// its title (ending in "*E" and the exponent when the values are labelled in units of 10^e, |e| >= 3),
// ticks and labels. XSTEP, YSTEP: label steps (0 chooses them). XFLAG, YFLAG: 1 grid lines across
// the region, -2 a second axis line on the far side with marks, any other value marks only.
void AXES(std::string_view XTITLE, double XSTEP, double YAX, int XFLAG, std::string_view YTITLE, double YSTEP,
          double XAX, int YFLAG);
