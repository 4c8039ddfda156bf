// The factorial table read by the spherical harmonics of the atom amplitudes: n!, (2n+1)!!,
// ln n! for n = 0..105 and the powers i^n for n = 0..40. Filled by factorial_tables.
#pragma once

#include <array>
#include <complex>

namespace veskan {

struct factorial_table {
  std::array<double, 106> factorial{};         // n!
  std::array<double, 106> double_factorial{};  // (2n+1)!!
  std::array<double, 106> log_factorial{};     // ln n!
  std::array<std::complex<double>, 41> i_power{};  // i^n
};

// The run's table; zero until factorial_tables fills it.
extern factorial_table factorials;

// Fills every column of factorials (a second call refills the same values).
void factorial_tables();

}  // namespace veskan
