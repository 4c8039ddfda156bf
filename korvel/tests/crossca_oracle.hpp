// The overlap and disconnectivity by the plain double loop over node pairs and atom pairs, and the
// breadth-first labelling as it stands: the oracle for CROSS_CA and OverlapGraph.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "slots.hpp"

namespace korvel_testing {

// Nodes are 1-based, and node i's atoms start at slot_start(XYZ, i). Each unordered pair i < j is
// visited once.
inline void literal_cross_ca(int N, const int* NCA, const double* XYZ, double R, double& OVERLAP, double& DISC) {
  OVERLAP = 0.0;
  std::vector<std::vector<int>> adj(N);
  for (int i = 1; i <= N; ++i)
    for (int j = i + 1; j <= N; ++j) {
      double c = 0.0;
      for (int a = 0; a < NCA[i - 1]; ++a)
        for (int b = 0; b < NCA[j - 1]; ++b) {
          const double* xa = slot_start(XYZ, i) + 3 * a;
          const double* xb = slot_start(XYZ, j) + 3 * b;
          const double dx = xa[0] - xb[0], dy = xa[1] - xb[1], dz = xa[2] - xb[2];
          // The box prefilter is strict on every axis: a pair with any coordinate difference of 2R
          // or more never reaches the square root.
          if (!(std::fabs(dx) < 2.0 * R && std::fabs(dy) < 2.0 * R && std::fabs(dz) < 2.0 * R)) continue;
          const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
          // The overlap term is 1/d - 1/R with d floored at 0.01. Coinciding atoms therefore add
          // 100 - 1/3.8.
          if (d < R) OVERLAP += 1.0 / std::max(d, 0.01) - 1.0 / R;
          else if (d < 2.0 * R) c += 1.0 / d;
        }
      // Contact terms 1/d come from pairs at R ≤ d < 2R. A pair exactly 3.8 apart adds 0.263 >
      // 0.25 and links the two nodes.
      if (c > 0.25) {
        adj[i - 1].push_back(j);
        adj[j - 1].push_back(i);
      }
    }
  OVERLAP = OVERLAP / N;
  std::vector<int> label(N, 0);
  long long total = 0, largest = 0;
  int ncomp = 1;
  // Breadth-first labelling from each unlabelled node in turn. Every node ends up in some
  // component, so total equals N.
  for (int start = 1; start <= N; ++start) {
    if (label[start - 1] != 0) continue;
    std::vector<int> queue{start};
    label[start - 1] = ncomp;
    for (std::size_t h = 0; h < queue.size(); ++h)
      for (int v : adj[queue[h] - 1])
        if (label[v - 1] == 0) {
          label[v - 1] = ncomp;
          queue.push_back(v);
        }
    total += static_cast<long long>(queue.size());
    largest = std::max(largest, static_cast<long long>(queue.size()));
    ++ncomp;
  }
  // Three nodes where two touch give log(3 / 2).
  DISC = largest > 0 ? std::log(static_cast<double>(total) / static_cast<double>(largest)) : 0.0;
}

}  // namespace korvel_testing
