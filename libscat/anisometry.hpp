// Anisometry of a body: how far the reference atoms of all subunits (unit masses) are from a
// prolate or an oblate shape, from the principal moments of their inertia tensor.
// The atoms are NAT(i) points in slot i of XYZ(3, 5000, NSUB) (slots.hpp), i = 1..NSUB.
#pragma once

#include <string_view>

// Full tensor about the centroid, moments D1 >= D2 >= D3, t = D2 - (D1 + D3)/2:
// NONPRO = -3t/(D1 + D3) when t < 0, NONOBL = 2t/(D1 + D3) when t > 0, the other 0.
// A spherical body, an empty one, or a tensor whose eigenproblem fails gives 0, 0.
void SUBANI(int NSUB, const int* NAT, const double* XYZ, double& NONPRO, double& NONOBL);
// For a particle with its symmetry axis along z: centred on the axis at the mean z only, moments
// D1 >= D2 of the xy block and Izz. DIR "Along   " (expected elongation along z) or "Across  ";
// any other word gives 0, 0, and so does an empty body or one that is a single point on the axis.
void SUBANZ(int NSUB, const int* NAT, const double* XYZ, std::string_view DIR, double& NONPRO,
            double& NONOBL);
