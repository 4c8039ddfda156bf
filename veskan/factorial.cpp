// The factorial table of the spherical harmonics.
#include "factorial.hpp"

#include <cmath>

namespace veskan {

factorial_table factorials;

void factorial_tables() {
  long double product = 1.0L;  // ln n! is taken of the product before it is rounded to double
  factorials.factorial[0] = 1.0;
  factorials.log_factorial[0] = 0.0;
  for (int n = 1; n < 106; ++n) {
    product *= n;
    factorials.factorial[n] = factorials.factorial[n - 1] * n;
    factorials.log_factorial[n] = static_cast<double>(std::log(product));
  }
  factorials.double_factorial[0] = 1.0;
  for (int n = 1; n < 106; ++n)
    factorials.double_factorial[n] = factorials.double_factorial[n - 1] * (2 * n + 1);
  factorials.i_power[0] = {1.0, 0.0};
  for (int n = 1; n < 41; ++n)
    factorials.i_power[n] = factorials.i_power[n - 1] * std::complex<double>(0.0, 1.0);
}

}  // namespace veskan
