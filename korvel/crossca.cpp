// Overlap, contact graph and its connected components.
#include "crossca.hpp"

#include <algorithm>
#include <cmath>

#include "slots.hpp"
#include "stop.hpp"

namespace korvel {

namespace {

// Cell edges are a little longer than 2R, so that two atoms closer than 2R along an axis always
// fall into the same or adjacent cells even when the cell numbers are rounded.
constexpr double cell_margin = 1.000001;

// Cells along one axis for the extent of a node: at most about twice the cube root of its atoms.
int axis_cap(int nat) { return 2 * static_cast<int>(std::ceil(std::cbrt(static_cast<double>(nat)))) + 2; }

void build_cells(int nat, const double* xyz, double R, OverlapGraph::NodeCells& node) {
  node.nat = nat;
  node.own.assign(xyz, xyz + 3 * static_cast<std::size_t>(nat));
  for (int c = 0; c < 3; ++c) {
    node.lo[c] = HUGE_VAL;
    node.hi[c] = -HUGE_VAL;
  }
  for (int a = 0; a < nat; ++a)
    for (int c = 0; c < 3; ++c) {
      const double x = xyz[3 * a + c];
      if (x < node.lo[c]) node.lo[c] = x;
      if (x > node.hi[c]) node.hi[c] = x;
    }
  const int cap = axis_cap(nat);
  for (int c = 0; c < 3; ++c) {
    const double extent = node.hi[c] - node.lo[c];
    if (!(extent >= 0.0 && extent < 1e300)) {  // no atom, or coordinates beyond any grid: one cell
      node.cell[c] = HUGE_VAL;
      node.dim[c] = 1;
      continue;
    }
    node.cell[c] = std::max(2.0 * R * cell_margin, extent / cap);
    node.dim[c] = static_cast<int>(std::floor(extent / node.cell[c])) + 1;
  }
  auto cell_of = [&](const double* p) {
    int id = 0;
    for (int c = 2; c >= 0; --c) {
      double f = node.dim[c] == 1 ? 0.0 : std::floor((p[c] - node.lo[c]) / node.cell[c]);
      if (!(f >= 0.0)) f = 0.0;
      if (f > node.dim[c] - 1) f = node.dim[c] - 1;
      id = id * node.dim[c] + static_cast<int>(f);
    }
    return id;
  };
  const int ncells = node.dim[0] * node.dim[1] * node.dim[2];
  node.start.assign(ncells + 1, 0);
  std::vector<int> cell_id(nat);
  for (int a = 0; a < nat; ++a) {
    cell_id[a] = cell_of(xyz + 3 * a);
    ++node.start[cell_id[a] + 1];
  }
  for (int i = 0; i < ncells; ++i) node.start[i + 1] += node.start[i];
  node.index.assign(nat, 0);
  node.x.resize(nat);
  node.y.resize(nat);
  node.z.resize(nat);
  std::vector<int> fill(node.start.begin(), node.start.end() - 1);
  for (int a = 0; a < nat; ++a) {
    const int e = fill[cell_id[a]]++;
    node.index[e] = a;
    node.x[e] = xyz[3 * a];
    node.y[e] = xyz[3 * a + 1];
    node.z[e] = xyz[3 * a + 2];
  }
}

// Whether the boxes of two nodes are at least 2R apart along some axis, so that no atom pair of
// them passes the box test.
bool boxes_apart(const OverlapGraph::NodeCells& p, const OverlapGraph::NodeCells& q, double R) {
  if (p.nat == 0 || q.nat == 0) return true;
  for (int c = 0; c < 3; ++c)
    if (q.lo[c] - p.hi[c] >= 2.0 * R || p.lo[c] - q.hi[c] >= 2.0 * R) return true;
  return false;
}

// An atom of the other node closer than 2R: its number and the distance.
struct Near {
  int b;
  double d;
};

// The atom pairs of nodes p < q closer than 2R, in the order of the double loop (atoms of p outer,
// atoms of q inner): the overlap terms and the contact sum of the pair. The plain loop's box test
// (|dx|, |dy|, |dz| < 2R) passes every such pair, as the distance is never below a component. For
// each atom of p, the atoms of q in the neighbouring cells, whose rows of cells are runs of the
// cell-ordered coordinates, are screened by their squared distance with a margin far beyond
// rounding, without a branch; the few left are put in atom order and measured as the loop does.
void evaluate_pair(const OverlapGraph::NodeCells& p, const OverlapGraph::NodeCells& q, double R,
                   OverlapGraph::PairResult& result) {
  result.overlap_terms.clear();
  result.neighbours = false;
  if (boxes_apart(p, q, R)) return;
  const double box = 2.0 * R, screen = box * box * (1.0 + 1e-9);
  double contact = 0.0;
  static std::vector<Near> near;
  if (near.size() < static_cast<std::size_t>(q.nat)) near.resize(q.nat);
  for (int a = 0; a < p.nat; ++a) {
    const double* xa = p.own.data() + 3 * a;
    // An atom 2R or more beyond the other node's box along an axis meets none of its atoms.
    if (q.lo[0] - xa[0] >= box || xa[0] - q.hi[0] >= box || q.lo[1] - xa[1] >= box || xa[1] - q.hi[1] >= box ||
        q.lo[2] - xa[2] >= box || xa[2] - q.hi[2] >= box)
      continue;
    int first[3], last[3];
    bool empty = false;
    for (int c = 0; c < 3 && !empty; ++c) {
      if (q.dim[c] == 1) {
        first[c] = last[c] = 0;
        continue;
      }
      const double f = std::floor((xa[c] - q.lo[c]) / q.cell[c]);
      if (!(f >= -1.0 && f <= q.dim[c])) {
        empty = true;
        break;
      }
      first[c] = std::max(0, static_cast<int>(f) - 1);
      last[c] = std::min(q.dim[c] - 1, static_cast<int>(f) + 1);
    }
    if (empty) continue;
    int n = 0;
    for (int cz = first[2]; cz <= last[2]; ++cz)
      for (int cy = first[1]; cy <= last[1]; ++cy) {
        const int row = (cz * q.dim[1] + cy) * q.dim[0];
        for (int e = q.start[row + first[0]]; e < q.start[row + last[0] + 1]; ++e) {
          const double dx = xa[0] - q.x[e], dy = xa[1] - q.y[e], dz = xa[2] - q.z[e];
          near[n] = {q.index[e], dx * dx + dy * dy + dz * dz};
          n += near[n].d < screen;
        }
      }
    // Atom order: by insertion for the usual handful, by sorting for a crowd.
    const auto by_atom = [](const Near& u, const Near& v) { return u.b < v.b; };
    if (n > 32) std::sort(near.begin(), near.begin() + n, by_atom);
    else
      for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && by_atom(near[j], near[j - 1]); --j) std::swap(near[j - 1], near[j]);
    for (int i = 0; i < n; ++i) {
      const double* xb = q.own.data() + 3 * near[i].b;
      const double dx = xa[0] - xb[0], dy = xa[1] - xb[1], dz = xa[2] - xb[2];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d < R) result.overlap_terms.push_back(1.0 / std::max(d, 0.01) - 1.0 / R);
      else if (d < box) contact += 1.0 / d;
    }
  }
  result.neighbours = contact > contact_sum_threshold;
}

}  // namespace

void DAMGRA(int N, const int* DEG, const int* ADJ, int LDADJ, const int* SEL, const int* PHASES, int PHASE,
            int& NCOMP, int* LABEL, double& DISC) {
  auto takes_part = [&](int n) { return PHASES[5 * (n - 1) + SEL[n - 1] - 1] == PHASE; };
  NCOMP = 1;
  for (int n = 0; n < N; ++n) LABEL[n] = 0;
  long long total = 0, largest = 0;
  std::vector<int> queue;
  int search = 1;
  while (true) {
    int start = 0;
    for (int n = search; n <= N && start == 0; ++n)
      if (LABEL[n - 1] == 0 && takes_part(n)) start = n;
    if (start == 0) break;
    queue.assign(1, start);
    LABEL[start - 1] = NCOMP;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int u = queue[head];
      for (int e = 0; e < DEG[u - 1]; ++e) {
        const int v = ADJ[static_cast<std::size_t>(LDADJ) * (u - 1) + e];
        if (LABEL[v - 1] != 0 || !takes_part(v)) continue;
        if (static_cast<int>(queue.size()) >= damgra_queue_capacity) rt::stop("DAMGRA --E- : too long graph");
        queue.push_back(v);
        LABEL[v - 1] = NCOMP;
      }
    }
    const long long length = static_cast<long long>(queue.size());
    total += length;
    largest = std::max(largest, length);
    ++NCOMP;
    search = start + 1;
  }
  --NCOMP;
  DISC = largest > 0 ? std::log(static_cast<double>(total) / static_cast<double>(largest)) : 0.0;
}

void CROSS_CA(int N, const int* NCA, const double* XYZ, double R, double& OVERLAP, double& DISC) {
  OverlapGraph graph(R);
  graph.evaluate(N, NCA, XYZ, OVERLAP, DISC);
}

OverlapGraph::OverlapGraph(double R) : R_(R) {}

int OverlapGraph::pair_index(int i, int j) const { return (i - 1) * n_ - i * (i - 1) / 2 + (j - i - 1); }

void OverlapGraph::evaluate(int N, const int* NCA, const double* XYZ, double& OVERLAP, double& DISC) {
  n_ = N;
  nodes_.assign(N, NodeCells());
  for (int n = 1; n <= N; ++n) build_cells(NCA[n - 1], slot_start(XYZ, n), R_, nodes_[n - 1]);
  pairs_.assign(static_cast<std::size_t>(N) * (N - 1) / 2, PairResult());
  trial_slot_.assign(pairs_.size(), -1);
  trial_pair_list_.clear();
  moved_.clear();
  for (int i = 1; i <= N; ++i)
    for (int j = i + 1; j <= N; ++j) evaluate_pair(nodes_[i - 1], nodes_[j - 1], R_, pairs_[pair_index(i, j)]);
  totals(N, trial_slot_, OVERLAP, DISC);
}

void OverlapGraph::trial(const std::vector<int>& moved, const int* NCA, const double* XYZ, double& OVERLAP,
                         double& DISC) {
  for (int p : trial_pair_list_) trial_slot_[p] = -1;
  trial_pair_list_.clear();
  moved_ = moved;
  std::vector<int> moved_at(n_ + 1, -1);
  trial_nodes_.resize(moved.size());
  for (std::size_t m = 0; m < moved.size(); ++m) {
    moved_at[moved[m]] = static_cast<int>(m);
    build_cells(NCA[moved[m] - 1], slot_start(XYZ, moved[m]), R_, trial_nodes_[m]);
  }
  auto cells = [&](int n) -> const NodeCells& {
    return moved_at[n] >= 0 ? trial_nodes_[moved_at[n]] : nodes_[n - 1];
  };
  trial_pairs_.resize(std::max(trial_pairs_.size(), moved.size() * static_cast<std::size_t>(n_)));
  for (int m : moved)
    for (int o = 1; o <= n_; ++o) {
      if (o == m || (moved_at[o] >= 0 && o < m)) continue;  // a pair of two moved nodes once
      const int i = std::min(m, o), j = std::max(m, o);
      const int p = pair_index(i, j);
      const int slot = static_cast<int>(trial_pair_list_.size());
      trial_slot_[p] = slot;
      trial_pair_list_.push_back(p);
      evaluate_pair(cells(i), cells(j), R_, trial_pairs_[slot]);
    }
  totals(n_, trial_slot_, OVERLAP, DISC);
}

void OverlapGraph::commit() {
  for (std::size_t m = 0; m < moved_.size(); ++m) std::swap(nodes_[moved_[m] - 1], trial_nodes_[m]);
  for (int p : trial_pair_list_) {
    std::swap(pairs_[p], trial_pairs_[trial_slot_[p]]);
    trial_slot_[p] = -1;
  }
  trial_pair_list_.clear();
  moved_.clear();
}

void OverlapGraph::totals(int N, const std::vector<int>& trial_slot, double& OVERLAP, double& DISC) {
  auto result = [&](int p) -> const PairResult& { return trial_slot[p] >= 0 ? trial_pairs_[trial_slot[p]] : pairs_[p]; };
  OVERLAP = 0.0;
  degree_.assign(N, 0);
  adjacency_.resize(static_cast<std::size_t>(N) * N);
  std::vector<int>& degree = degree_;
  std::vector<int>& adjacency = adjacency_;
  for (int i = 1; i <= N; ++i)
    for (int j = i + 1; j <= N; ++j) {
      const PairResult& r = result(pair_index(i, j));
      for (double term : r.overlap_terms) OVERLAP += term;
      if (r.neighbours) {
        adjacency[static_cast<std::size_t>(N) * (i - 1) + degree[i - 1]++] = j;
        adjacency[static_cast<std::size_t>(N) * (j - 1) + degree[j - 1]++] = i;
      }
    }
  OVERLAP = N > 0 ? OVERLAP / N : 0.0;
  // Every node takes part: selector 2 of the record (0, 1, 0, 0, 0) against phase 1.
  selector_.assign(N, 2);
  phases_.assign(5 * static_cast<std::size_t>(N), 0);
  for (int n = 0; n < N; ++n) phases_[5 * n + 1] = 1;
  label_.assign(N, 0);
  int ncomp = 0;
  DAMGRA(N, degree.data(), adjacency.data(), N, selector_.data(), phases_.data(), 1, ncomp, label_.data(), DISC);
}

}  // namespace korvel
