// The axes of the special symmetry groups, shared by the symmetry mates and the oligomer
// amplitudes so that both describe the same oligomer. Axes as polar angles (theta from +z, phi
// from +x), turns in radians.
#pragma once

namespace symaxes {

inline constexpr double pi = 3.141592653589793;
inline constexpr double two_pi = 6.283185307179586;
inline constexpr double third_turn = 2.0943951023931953;  // 2 pi/3
// Icosahedral three-fold and two-fold axes, both in the plane of azimuth pi/5.
inline constexpr double ico_phi = 0.6283185307179586;
inline constexpr double ico_threefold_theta = 0.6523581397843682;
inline constexpr double ico_twofold_theta = 1.0172219678978514;
// Cubic three-fold axis: the body diagonal, theta = arccos(1/sqrt 3), phi = pi/4.
inline constexpr double cube_diagonal_theta = 0.9553166181245093;
inline constexpr double cube_diagonal_phi = 0.7853981633974483;

}  // namespace symaxes
