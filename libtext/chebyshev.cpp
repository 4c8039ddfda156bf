// Chebyshev series helpers of the special functions.
#include "chebyshev.hpp"

#include <cmath>
#include <string>

#include "inttext.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "realtext.hpp"
#include "stop.hpp"

// Adds abs(CS) from the last coefficient down and stops at the first sum above ETA; e.g. CS = {1,
// 0.1, 0.001} with ETA 0.01 gives 0.001 and then 0.101, so 2 terms are needed.
int C06NTOS(const double* CS, int N, double ETA) {
  if (N < 1) {
    I05MES("C06NTOS --E- Number of coefficients is less than 1");
    rt::stop(" FATAL ERROR");
  }
  double err = 0;
  int i = N;
  for (; i >= 1; --i) {
    err += std::fabs(CS[i - 1]);
    if (err > ETA) break;
  }
  // A series whose terms all lie below the accuracy still needs its first term.
  if (i < 1) i = 1;
  // i == N means the last coefficient alone exceeds ETA, so even all N terms may miss the
  // accuracy.
  if (i == N) I05MES("C06NTOS --W- Series too short for specified accuracy");
  return i;
}

double C06CHEB(double X, const double* CS, int N) {
  // The bound 1 + X02RMDC(2) is computed once, on the first call.
  static const double onepl = 1 + X02RMDC(2);
  if (N < 1) {
    I05MES(std::string("C06CHEB -E- Number of terms less than 0: ") + integer_text(N));
    rt::stop(" C06CHEB FATAL ERROR");
  }
  if (N > 1000) I05MES(std::string("C06CHEB -W- Number of terms greater than 1000: ") + integer_text(N));
  if (std::fabs(X) > onepl) {
    I05MES(std::string("C06CHEB -E- Argument is outside (-1,+1): ") + real_in_message(X, 7));
    rt::stop(" C06CHEB FATAL ERROR");
  }
  double b0 = 0, b1 = 0, b2 = 0;
  // Clenshaw's recurrence runs from the highest coefficient down; (b0 - b2) / 2 counts CS[0] at
  // half weight, e.g. N = 1 gives CS[0] / 2.
  for (int i = 1; i <= N; ++i) {
    b2 = b1;
    b1 = b0;
    b0 = 2 * X * b1 - b2 + CS[N - i];
  }
  return (b0 - b2) / 2;
}
