// Heapsort in the published form: the heap built by sifting from position N/2 + 1 downwards, then
// the largest moved to the end one at a time.
#include "heapsort.hpp"

#include <array>

namespace {

template <std::size_t K>
void heapsort(int N, double* key, const std::array<double*, K>& companions) {
  if (N < 2) return;
  // Positions are 1-based here, so the index arithmetic matches the published algorithm.
  auto at = [](double* a, int i) -> double& { return a[i - 1]; };
  // l starts one past the last parent, N/2; ir is the last position still inside the heap.
  int l = N / 2 + 1, ir = N;
  for (;;) {
    double rra;
    std::array<double, K> carried;
    // Building phase: element l is taken out and sifted down into the subheap below it.
    if (l > 1) {
      --l;
      rra = at(key, l);
      for (std::size_t c = 0; c < K; ++c) carried[c] = at(companions[c], l);
    } else {
      // Selection phase: the heap top, the largest, moves to position ir, and the old element ir
      // is sifted down from the top.
      rra = at(key, ir);
      for (std::size_t c = 0; c < K; ++c) carried[c] = at(companions[c], ir);
      at(key, ir) = at(key, 1);
      for (std::size_t c = 0; c < K; ++c) at(companions[c], ir) = at(companions[c], 1);
      // Once two elements remain, the carried one is the smallest and belongs at position 1.
      if (--ir == 1) {
        at(key, 1) = rra;
        for (std::size_t c = 0; c < K; ++c) at(companions[c], 1) = carried[c];
        return;
      }
    }
    int i = l, j = l + l;
    while (j <= ir) {
      // Follow the larger child, so the parent ends above both children.
      if (j < ir && at(key, j) < at(key, j + 1)) ++j;
      if (rra < at(key, j)) {
        at(key, i) = at(key, j);
        for (std::size_t c = 0; c < K; ++c) at(companions[c], i) = at(companions[c], j);
        i = j;
        j += j;
      } else {
        // Ends the sift once rra is not smaller than the larger child.
        j = ir + 1;
      }
    }
    at(key, i) = rra;
    for (std::size_t c = 0; c < K; ++c) at(companions[c], i) = carried[c];
  }
}

}  // namespace

void SORT2(int N, double* A, double* B) { heapsort<1>(N, A, {B}); }

void SORT3(int N, double* A, double* B, double* C) { heapsort<2>(N, A, {B, C}); }
