// Uniform random deviates: the minimal standard generator (Park and Miller, multiplier 16807,
// modulus 2^31 - 1, by Schrage's method) with a Bays-Durham shuffle table of 32 entries
// (Numerical Recipes' ran1). The generator state is one per process, shared by every caller.
#pragma once

// A deviate uniform in (0, 1), never 0 nor 1. A call with IDUM <= 0 (0 counts as -1) starts the
// sequence anew from max(-IDUM, 1); callers then hand back the IDUM the call leaves.
double RAN1(int& IDUM);
