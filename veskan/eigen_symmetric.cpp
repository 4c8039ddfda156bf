// Eigenvalues of a small real symmetric matrix through the library's eigenproblem routine.
#include <array>

#include "eigen.hpp"
#include "libutil.hpp"
#include "numeric.hpp"

namespace veskan {

void util_eigen_symmetric(const double* a, int rows, int columns, std::vector<double>& e) {
  if (rows != columns) die("internal error: input array size mismatch");
  if (static_cast<int>(e.size()) != rows) die("internal error: output array size mismatch");
  const int n = rows;
  // The inertia tensors are 3 x 3: small orders work on the stack, larger ones allocate.
  std::array<double, 16> small_work{}, small_vector{};
  std::vector<double> big_work, big_vector;
  double* work = small_work.data();
  double* work_vector = small_vector.data();
  if (n > 4) {
    big_work.assign(a, a + static_cast<long>(n) * n);
    big_vector.resize(n);
    work = big_work.data();
    work_vector = big_vector.data();
  } else {
    for (int i = 0; i < n * n; ++i) work[i] = a[i];
  }
  int status = 0;
  F02RSM1(work, e.data(), work_vector, n, n, status);
  if (status != 0) die("internal error: computation failed");
}

}  // namespace veskan
