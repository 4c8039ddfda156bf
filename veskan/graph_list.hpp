// Connected components of the particle, kept move by move. The vertices are the particle atoms,
// symmetry mates included; two vertices are joined when they are neighbours (within 2.1 r).
// Every vertex carries a component label (0 marks an atom that is not a vertex); adding a vertex
// merges labels, removing one splits its component by flood fill when needed.
// Neighbours are counted by their labels, not their phases: the annealing changes the graph
// before the phases, so only the labels say which atoms are vertices at that moment.
#pragma once

#include <cstdint>
#include <vector>

#include "dummy_atom.hpp"

namespace veskan {

struct graph_list {
  std::vector<std::int32_t> map;  // label of the atom with serial s at index s - 1
  std::int32_t capacity = 0;      // length of the map
  std::int32_t counter = 0;       // last label handed out
  std::int32_t components = 0;    // number of connected components
  std::int32_t vertices = 0;      // number of vertices
  // Work storage of one insertion or removal, kept to spare an allocation per move.
  std::vector<dummy_atom*> work_neighbours;
  std::vector<dummy_atom*> work_queue;
};

// Map of n zeros; counter, components and vertices 0.
void graph_list_init(graph_list& graph, std::int32_t n);
// Makes the atom a vertex (nothing when it is one already).
void graph_list_insert(graph_list& graph, const dummy_atom* atom);
// Removes the atom's vertex (nothing when it is not one).
void graph_list_remove(graph_list& graph, const dummy_atom* atom);
// Inserts the atom, then each of its mates with a positive serial, in mate-list order.
void graph_list_add_atom(graph_list& graph, const dummy_atom* atom);
// Removes the atom, then each of its mates with a positive serial, in mate-list order.
void graph_list_remove_atom(graph_list& graph, const dummy_atom* atom);
// Deep copy of other's map and counts into graph (reusing graph's storage when it can).
void graph_list_assign(graph_list& graph, const graph_list& other);
// Releases the map; all counts 0.
void graph_list_delete(graph_list& graph);
// The label of the atom (0 when it is not a vertex).
std::int32_t graph_list_label(const graph_list& graph, const dummy_atom* atom);

}  // namespace veskan
