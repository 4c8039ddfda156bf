// The factorial table. The logarithm column is taken from the running product held in extended
// precision, before it is rounded to double.
#include "factorials.hpp"

#include <cmath>

FactorTable FACTOR;

void CFACT() {
  long double running = 1.0L;
  double fact = 1.0;
  double dfact = 1.0;
  for (int n = 0; n < 106; ++n) {
    if (n > 0) {
      running *= static_cast<long double>(n);
      fact *= n;
      dfact *= 2 * n + 1;
    }
    FACTOR.fact[n] = fact;
    FACTOR.dfact[n] = dfact;
    FACTOR.lnfact[n] = static_cast<double>(std::log(running));
  }
  std::complex<double> p(1.0, 0.0);
  for (int n = 0; n < 41; ++n) {
    FACTOR.ipow[n] = p;
    p = std::complex<double>(-p.imag(), p.real());  // times i, exactly
  }
}
