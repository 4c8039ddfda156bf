// Overlap and disconnectivity of the subunit copies (nodes) from their reference atoms.
// Two nodes overlap where reference atoms come closer than the contact distance R; they are
// neighbours in the contact graph when their atoms at R..2R give a contact sum above 0.25; the
// disconnectivity is ln(N / size of the largest connected component).
// CROSS_CA visits only the node pairs whose boxes come within 2R and, inside a pair, only the atoms
// of neighbouring cells of a 2R grid; the terms are summed in the order of the plain double loop
// over nodes and atoms, so the values are bit for bit those of that loop. `OverlapGraph` keeps the
// result of every pair and re-evaluates only the pairs of the nodes a move changed.
#pragma once

#include <vector>

namespace korvel {

inline constexpr double contact_sum_threshold = 0.25;
inline constexpr int damgra_queue_capacity = 100000;

// Overlap and disconnectivity of N nodes: NCA(1..N) reference atoms each, coordinates in the slots
// of XYZ (slots.hpp layout), contact distance R.
void CROSS_CA(int N, const int* NCA, const double* XYZ, double R, double& OVERLAP, double& DISC);

// Connected components of the graph of N nodes, DEG(1..N) neighbours each listed in ADJ (column n
// of ADJ(LDADJ, N), 1-based node numbers). Node n takes part when PHASES(SEL(n), n) of its
// five-entry record equals PHASE. LABEL(n) gets its component (0: not taking part), NCOMP their
// number, DISC = ln(nodes taking part / size of the largest component), 0 when none takes part.
void DAMGRA(int N, const int* DEG, const int* ADJ, int LDADJ, const int* SEL, const int* PHASES, int PHASE,
            int& NCOMP, int* LABEL, double& DISC);

// The overlap and the contact graph of the nodes, kept pair by pair between moves.
class OverlapGraph {
 public:
  explicit OverlapGraph(double R);

  // Evaluates every pair (the values of CROSS_CA) and keeps the results.
  void evaluate(int N, const int* NCA, const double* XYZ, double& OVERLAP, double& DISC);
  // Evaluates a trial in which only the nodes listed in moved (1-based) changed their coordinates:
  // only the pairs that involve them are computed again. The kept results stay as they were until
  // commit().
  void trial(const std::vector<int>& moved, const int* NCA, const double* XYZ, double& OVERLAP, double& DISC);
  // The last trial's results become the kept ones.
  void commit();

  // Per-node cell grid of the atoms; public for the implementation's helpers.
  struct NodeCells {
    int nat = 0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // bounding box of the atoms
    double cell[3] = {1, 1, 1};                   // cell edges (at least 2R)
    int dim[3] = {1, 1, 1};                       // cells along each axis
    std::vector<int> start;                       // first entry of each cell in index/xyz
    std::vector<int> index;                       // atom numbers (0-based) in cell order
    std::vector<double> x, y, z;                  // their coordinates in cell order
    std::vector<double> own;                      // coordinates in atom order
  };
  struct PairResult {
    std::vector<double> overlap_terms;  // 1/max(d, 0.01) - 1/R of every overlapping atom pair, in loop order
    bool neighbours = false;
  };

 private:
  void totals(int N, const std::vector<int>& trial_slot, double& OVERLAP, double& DISC);
  int pair_index(int i, int j) const;  // 1-based i < j

  double R_;
  int n_ = 0;
  std::vector<NodeCells> nodes_;
  std::vector<PairResult> pairs_;
  // The last trial.
  std::vector<int> moved_;
  std::vector<NodeCells> trial_nodes_;
  std::vector<int> trial_slot_;          // per pair: its entry in trial_pairs_, or -1
  std::vector<int> trial_pair_list_;
  std::vector<PairResult> trial_pairs_;
  // Work arrays of the graph.
  std::vector<int> degree_, adjacency_, selector_, phases_, label_;
};

}  // namespace korvel
