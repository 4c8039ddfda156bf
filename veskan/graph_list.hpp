// Connected components of the particle, kept move by move. The vertices are the particle atoms,
// symmetry mates included; two vertices are joined when they are neighbours (within 2.1 r).
// Every vertex carries a component label (0 marks an atom that is not a vertex); adding a vertex
// merges labels, removing one splits its component by flood fill when needed.
// Neighbours are counted by their labels, not their phases: the annealing changes the graph
// before the phases, so only the labels say which atoms are vertices at that moment.
// Once marked, the graph journals every label it changes, so that a trial's changes can be undone
// or copied to another graph at the cost of the entries changed rather than of the whole map.
#pragma once

#include <cstdint>
#include <utility>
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
  std::vector<std::int32_t> work_serials;  // the serials of work_neighbours
  std::vector<dummy_atom*> work_queue;
  std::vector<std::uint32_t> work_reached;  // by serial: the number of the flood that reached it
  std::uint32_t work_pass = 0;               // number of the latest flood
  // Journal since the last mark (kept only once graph_list_mark was called): the map index and
  // the label it held before, in the order of the changes, and the counts at the mark.
  bool journal_on = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> journal;
  std::int32_t mark_capacity = 0, mark_counter = 0, mark_components = 0, mark_vertices = 0;
  // Identity of the state: every change gives a new number and a copy takes the original's, so
  // two graphs with the same number hold the same labels and counts.
  std::uint64_t revision = 0, mark_revision = 0;
};

// Map of n zeros; counter, components and vertices 0 (a journalling graph is marked there).
void graph_list_init(graph_list& graph, std::int32_t n);
// Makes the atom a vertex (nothing when it is one already).
void graph_list_insert(graph_list& graph, const dummy_atom* atom);
// Removes the atom's vertex (nothing when it is not one).
void graph_list_remove(graph_list& graph, const dummy_atom* atom);
// Inserts the atom, then each of its mates with a positive serial, in mate-list order.
void graph_list_add_atom(graph_list& graph, const dummy_atom* atom);
// Removes the atom, then each of its mates with a positive serial, in mate-list order.
void graph_list_remove_atom(graph_list& graph, const dummy_atom* atom);
// Deep copy of other's map and counts into graph (reusing graph's storage when it can); a
// journalling graph is marked at the copied state.
void graph_list_assign(graph_list& graph, const graph_list& other);
// Starts the journal afresh: the present state becomes the one graph_list_rollback returns to.
void graph_list_mark(graph_list& graph);
// Returns to the state of the last mark exactly (labels, map length and counts) and marks it
// again; nothing when the graph was never marked.
void graph_list_rollback(graph_list& graph);
// Makes graph equal to source, then marks both: when graph holds source's state at source's last
// mark, by copying only the entries source changed since; otherwise by copying everything.
void graph_list_follow(graph_list& graph, graph_list& source);
// Releases the map and the journal; all counts 0; the journal is off.
void graph_list_delete(graph_list& graph);
// The label of the atom (0 when it is not a vertex).
std::int32_t graph_list_label(const graph_list& graph, const dummy_atom* atom);

}  // namespace veskan
