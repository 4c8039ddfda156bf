// Penalties of veskan's annealing energy: looseness (a running sum of per-atom terms that grow as
// an atom loses particle neighbours), distance of the particle's centre from the origin, misfit
// of its radius of gyration and, when asked, of its anisometry.
#pragma once

#include <cstdint>
#include <vector>

#include "dummy_atom.hpp"
#include "dummy_atom_model.hpp"

namespace veskan {

class veskan_data_interface;
struct annealing_record;

// The atoms already counted in one pass, for a list of a fixed length: the pass marks an atom by
// its number (at the atom's serial + 1) and holds room for as many atoms as the length. This is a
// list of serials filled from the front, searched by index instead of from its start.
struct visited_list {
  std::vector<std::uint32_t> marks;  // by serial + 1: the number of the last pass that marked it
  std::uint32_t pass = 0;            // number of the present pass
  std::size_t room = 0;              // atoms the pass may still mark
};

// An empty visited list with room for the given number of atoms.
void visited_list_reset(visited_list& visited, std::size_t length);
// X's looseness if X is not yet in the visited list (X is then marked while the list has room,
// otherwise counted unmarked), else 0.
double looseness_atom(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited);
// Sum of looseness_atom over X's neighbours, in neighbour-list order.
double looseness_list(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited);
// Sum over X's mates M of looseness_atom(M) + looseness_list(M), in mate-list order.
double looseness_mates(const dummy_atom_model& model, const dummy_atom* x, visited_list& visited);
// Updates the record's accumulator, centre, Rg, looseness and anisometry penalties for its moved
// atom, which still has its old phase; the model's phases are unchanged afterwards, its
// accumulators are as after the move made and undone.
void penalties_evaluate(veskan_data_interface& data, annealing_record& record);
// The anisometry penalty of principal moments e1 >= e2 >= e3 >= 0 for the expected anisometry.
double anisometry_penalty(std::int32_t expected, double e1, double e2, double e3);

}  // namespace veskan
