// Penalties of a trial move and the looseness bookkeeping around the moved atom.
#include "penalties.hpp"

#include <algorithm>
#include <cmath>

#include "inertia.hpp"
#include "libutil.hpp"
#include "veskan_data_interface.hpp"

namespace veskan {

namespace {

// Looseness of A, its neighbours, its mates and their neighbours, each counted once.
double looseness_region(const dummy_atom_model& model, const dummy_atom* a, visited_list& visited) {
  double sum = looseness_atom(model, a, visited);
  sum += looseness_list(model, a, visited);
  sum += looseness_mates(model, a, visited);
  return sum;
}

// exp(-n/2) for a neighbour count n, computed once per n (the same values as calling exp).
double exp_half(std::int32_t n) {
  static std::vector<double> table;
  if (n >= static_cast<std::int32_t>(table.size())) {
    const std::int32_t old = static_cast<std::int32_t>(table.size());
    table.resize(static_cast<std::size_t>(n) + 16);
    for (std::int32_t i = old; i < static_cast<std::int32_t>(table.size()); ++i) table[i] = std::exp(-0.5 * i);
  }
  return table[n];
}

}  // namespace

void visited_list_reset(visited_list& visited, std::size_t length) {
  if (++visited.pass == 0) {
    std::fill(visited.marks.begin(), visited.marks.end(), 0u);
    visited.pass = 1;
  }
  visited.room = length;
}

double looseness_atom(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited) {
  // Serials start at 1; the sentinel has -1. A serial of 0 would read as an empty entry of a list
  // of serials: counted already while the list has room.
  if (x->serial < -1) die_detail("internal error", "looseness of an atom without a serial");
  if (x->serial == 0) {
    if (visited.room > 0) return 0.0;
  } else {
    const std::size_t at = static_cast<std::size_t>(x->serial + 1);
    if (at < visited.marks.size() && visited.marks[at] == visited.pass) return 0.0;
    if (visited.room > 0) {
      if (at >= visited.marks.size()) visited.marks.resize(2 * at + 64, 0u);
      visited.marks[at] = visited.pass;
      --visited.room;
    }
  }
  if (x->phase != phase_particle) return 0.0;
  return exp_half(x->particle_neighbours) - exp_half(dummy_atom_model_max_neighbours(model));
}

double looseness_list(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited) {
  const dummy_atom_list& list = dummy_atom_neighbours(x);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= list.size; ++i)
    sum += looseness_atom(model, dummy_atom_list_get(list, i), visited);
  return sum;
}

double looseness_mates(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited) {
  const dummy_atom_list& mates = dummy_atom_symmetry_mates(x);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= mates.size; ++i) {
    const dummy_atom* m = dummy_atom_list_get(mates, i);
    sum += looseness_atom(model, m, visited);
    sum += looseness_list(model, m, visited);
  }
  return sum;
}

double anisometry_penalty(std::int32_t expected, double e1, double e2, double e3) {
  if (!(e1 >= e2 && e2 >= e3 && e3 >= 0.0)) die("internal error: computation of eigenvalues broken");
  const double u = e1 + e3;
  const double v = e2 - u / 2.0;
  switch (expected) {
    case anisometry_unknown:
      return 0.0;
    case anisometry_prolate:
      return v < 0.0 ? 3.0 * (0.5 - e2 / u) : 0.0;
    case anisometry_oblate:
      return v > 0.0 ? 2.0 * (e2 / u - 0.5) : 0.0;
    default:
      die_detail("internal error", "unknown anisometry");
  }
}

void penalties_evaluate(veskan_data_interface& data, annealing_record& record) {
  const annealing_settings& set = data.settings;
  dummy_atom_model& model = data.model;
  dummy_atom* a = record.moved_atom;
  const bool leaving = a->phase == phase_particle;

  // Accumulator: the move takes A and its mates out of the particle or brings them in.
  const dummy_atom_list& mates = dummy_atom_symmetry_mates(a);
  auto move_point = [&](const vector& p) {
    record.inertia = leaving ? inertia_remove_point(record.inertia, p) : inertia_add_point(record.inertia, p);
  };
  move_point(a->position);
  for (std::int32_t i = 1; i <= mates.size; ++i) {
    const dummy_atom* m = dummy_atom_list_get(mates, i);
    if (m != model.sentinel) move_point(m->position);
  }

  if (set.weight_centre == 0.0) {
    record.centre = 0.0;
  } else {
    const vector c = inertia_center(record.inertia);
    record.centre = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  }

  if (set.weight_rg == 0.0) {
    record.rg = 0.0;
  } else {
    const double d = set.expected_rg - inertia_rg(record.inertia);
    record.rg = d * d;
  }

  // Looseness of the region that changes, once with the old phases and once with the new. The
  // phases are switched and back without the flip's particle-list step: nothing reads that list here.
  static visited_list visited;
  const std::size_t length = static_cast<std::size_t>(symmetry_mates(set.symmetry)) *
                             static_cast<std::size_t>(dummy_atom_model_max_neighbours(model) + 1);
  visited_list_reset(visited, length);
  const double before = looseness_region(model, a, visited);
  dummy_atom_model_switch_phases(model, a);
  visited_list_reset(visited, length);
  const double after = looseness_region(model, a, visited);
  dummy_atom_model_switch_phases(model, a);
  record.looseness += after - before;

  if (set.weight_anisometry == 0.0) {
    record.anisometry = 0.0;
  } else {
    double e1 = 0.0, e2 = 0.0, e3 = 0.0;
    inertia_eigenvalues(record.inertia, e1, e2, e3);
    record.anisometry = anisometry_penalty(set.anisometry, e1, e2, e3);
  }
}

}  // namespace veskan
