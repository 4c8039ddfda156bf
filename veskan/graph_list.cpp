// Connected components of the particle, kept move by move.
#include "graph_list.hpp"

#include <algorithm>
#include <cmath>

namespace veskan {

namespace {

// A state number never handed out before.
std::uint64_t new_revision() {
  static std::uint64_t last = 0;
  return ++last;
}

std::int32_t& label_of(graph_list& graph, const dummy_atom* atom) {
  return graph.map[atom->serial - 1];
}

// Every label change goes through here, so that the journal sees it.
void set_label(graph_list& graph, std::size_t index, std::int32_t label) {
  std::int32_t& entry = graph.map[index];
  if (graph.journal_on) graph.journal.emplace_back(static_cast<std::int32_t>(index), entry);
  entry = label;
}

void set_label(graph_list& graph, const dummy_atom* atom, std::int32_t label) {
  set_label(graph, static_cast<std::size_t>(atom->serial - 1), label);
}

// The label of the atom with serial s (0 when it is not a vertex).
std::int32_t label_at(const graph_list& graph, std::int32_t s) {
  return s >= 1 && s <= graph.capacity ? graph.map[s - 1] : 0;
}

// The atom's neighbours that are vertices now, into graph.work_neighbours, and their serials into
// graph.work_serials; read from the serials the atom keeps, without visiting the neighbours.
void vertex_neighbours(graph_list& graph, const dummy_atom* atom) {
  graph.work_neighbours.clear();
  graph.work_serials.clear();
  for (std::int32_t t = 0; t < atom->neighbours.size; ++t) {
    const std::int32_t s = dummy_atom_neighbour_serial(atom, t);
    if (label_at(graph, s) == 0) continue;
    graph.work_neighbours.push_back(atom->neighbours.storage[t]);
    graph.work_serials.push_back(s);
  }
}

// A flood number not in use: the array of marks is cleared when the numbers run out.
std::uint32_t next_pass(graph_list& graph) {
  if (++graph.work_pass == 0) {
    std::fill(graph.work_reached.begin(), graph.work_reached.end(), 0u);
    graph.work_pass = 1;
  }
  return graph.work_pass;
}

// True when the vertices p (serials in the same order) are joined through each other alone: then
// no removal elsewhere can part them, and a flood from the first would reach every other.
bool joined_among_themselves(graph_list& graph, const std::vector<dummy_atom*>& p,
                             const std::vector<std::int32_t>& serials) {
  const std::uint32_t member = next_pass(graph);
  const std::uint32_t seen = next_pass(graph);
  std::vector<std::uint32_t>& mark = graph.work_reached;
  for (const std::int32_t s : serials) mark[s - 1] = member;
  std::vector<dummy_atom*>& stack = graph.work_queue;
  stack.clear();
  stack.push_back(p[0]);
  mark[serials[0] - 1] = seen;
  std::size_t reached = 1;
  while (!stack.empty() && reached < p.size()) {
    const dummy_atom* y = stack.back();
    stack.pop_back();
    for (std::int32_t t = 0; t < y->neighbours.size; ++t) {
      const std::int32_t s = dummy_atom_neighbour_serial(y, t);
      // Atoms beyond the map are no vertices, so not among p.
      if (s < 1 || static_cast<std::size_t>(s) > mark.size() || mark[s - 1] != member) continue;
      mark[s - 1] = seen;
      ++reached;
      stack.push_back(y->neighbours.storage[t]);
    }
  }
  return reached == p.size();
}

void relabel(graph_list& graph, std::int32_t from, std::int32_t to) {
  for (std::size_t i = 0; i < graph.map.size(); ++i)
    if (graph.map[i] == from) set_label(graph, i, to);
}

}  // namespace

std::int32_t graph_list_label(const graph_list& graph, const dummy_atom* atom) { return label_at(graph, atom->serial); }

void graph_list_init(graph_list& graph, std::int32_t n) {
  graph.map.assign(n, 0);
  graph.capacity = n;
  graph.counter = 0;
  graph.components = 0;
  graph.vertices = 0;
  graph.revision = new_revision();
  if (graph.journal_on) graph_list_mark(graph);
}

void graph_list_insert(graph_list& graph, const dummy_atom* atom) {
  const std::int32_t s = atom->serial;
  if (s < 1) return;
  if (s > graph.capacity) {
    // 1.1 s in single precision, rounded half away from zero.
    const float grown = 1.1f * static_cast<float>(s);
    const auto c = std::max(s, static_cast<std::int32_t>(std::lround(grown)));
    graph.map.resize(c, 0);
    graph.capacity = c;
    graph.revision = new_revision();
  }
  if (label_of(graph, atom) != 0) return;
  graph.revision = new_revision();
  ++graph.vertices;
  vertex_neighbours(graph, atom);
  const std::vector<dummy_atom*>& p = graph.work_neighbours;
  const std::vector<std::int32_t>& serials = graph.work_serials;
  if (p.empty()) {
    set_label(graph, atom, ++graph.counter);
    ++graph.components;
    return;
  }
  const std::int32_t first = label_at(graph, serials[0]);
  bool one_label = true;
  for (std::size_t t = 1; t < p.size() && one_label; ++t) one_label = label_at(graph, serials[t]) == first;
  if (one_label) {
    set_label(graph, atom, first);
    return;
  }
  const std::int32_t merged = ++graph.counter;
  set_label(graph, atom, merged);
  ++graph.components;
  for (const std::int32_t neighbour : serials) {
    const std::int32_t old = label_at(graph, neighbour);
    if (old == 0 || old == merged) continue;
    relabel(graph, old, merged);
    --graph.components;
  }
}

void graph_list_remove(graph_list& graph, const dummy_atom* atom) {
  const std::int32_t old = graph_list_label(graph, atom);
  if (old == 0) return;
  graph.revision = new_revision();
  vertex_neighbours(graph, atom);
  const std::vector<dummy_atom*>& p = graph.work_neighbours;
  const std::vector<std::int32_t>& serials = graph.work_serials;
  --graph.vertices;
  set_label(graph, atom, 0);
  if (p.size() == 1) return;
  --graph.components;
  if (p.empty()) return;

  // The flood marks the atoms it reaches with a pass number instead of writing labels, so that the
  // usual case, a flood that reaches every other neighbour and leaves the labels as they were,
  // writes nothing; only a piece split off gets its fresh label written.
  if (graph.work_reached.size() < graph.map.size()) graph.work_reached.resize(graph.map.size(), 0);
  // Most often the remaining neighbours touch one another: the flood from the first would reach
  // them all and change nothing but the counts, which are set here without it.
  bool one_component = true;
  for (const std::int32_t q : serials) one_component = one_component && graph.map[q - 1] == old;
  if (one_component && joined_among_themselves(graph, p, serials)) {
    ++graph.counter;
    ++graph.components;
    return;
  }
  auto reached = [&](std::int32_t serial, std::uint32_t pass) { return graph.work_reached[serial - 1] == pass; };
  std::vector<dummy_atom*>& queue = graph.work_queue;
  for (std::size_t h = 0; h < p.size(); ++h) {
    if (graph.map[serials[h] - 1] != old) continue;
    // Flood the piece that holds p[h]; it is a new component unless it holds every remaining
    // neighbour.
    const std::int32_t flood = ++graph.counter;
    ++graph.components;
    const std::uint32_t pass = next_pass(graph);
    graph.work_reached[serials[h] - 1] = pass;
    queue.clear();
    queue.push_back(p[h]);
    std::size_t waiting = h;  // the first of p[h..] not reached yet
    for (std::size_t taken = 0; taken < queue.size(); ++taken) {
      const dummy_atom* y = queue[taken];
      for (std::int32_t t = 0; t < y->neighbours.size; ++t) {
        const std::int32_t z = dummy_atom_neighbour_serial(y, t);
        if (label_at(graph, z) == 0 || reached(z, pass)) continue;
        graph.work_reached[z - 1] = pass;
        queue.push_back(y->neighbours.storage[t]);
      }
      // Once every remaining neighbour is reached, this is the whole rest of the component:
      // it keeps the old label.
      while (waiting < p.size() && (graph.map[serials[waiting] - 1] != old || reached(serials[waiting], pass))) ++waiting;
      if (waiting == p.size()) return;
    }
    for (const dummy_atom* q : queue) set_label(graph, q, flood);
  }
}

void graph_list_add_atom(graph_list& graph, const dummy_atom* atom) {
  graph_list_insert(graph, atom);
  for (std::int32_t m = 0; m < atom->symmetry_mates.size; ++m) {
    const dummy_atom* mate = atom->symmetry_mates.storage[m];
    if (mate->serial > 0) graph_list_insert(graph, mate);
  }
}

void graph_list_remove_atom(graph_list& graph, const dummy_atom* atom) {
  graph_list_remove(graph, atom);
  for (std::int32_t m = 0; m < atom->symmetry_mates.size; ++m) {
    const dummy_atom* mate = atom->symmetry_mates.storage[m];
    if (mate->serial > 0) graph_list_remove(graph, mate);
  }
}

void graph_list_assign(graph_list& graph, const graph_list& other) {
  if (&graph == &other) return;
  graph.map.assign(other.map.begin(), other.map.end());
  graph.capacity = other.capacity;
  graph.counter = other.counter;
  graph.components = other.components;
  graph.vertices = other.vertices;
  graph.revision = other.revision;
  if (graph.journal_on) graph_list_mark(graph);
}

void graph_list_mark(graph_list& graph) {
  graph.journal_on = true;
  graph.journal.clear();
  graph.mark_capacity = graph.capacity;
  graph.mark_counter = graph.counter;
  graph.mark_components = graph.components;
  graph.mark_vertices = graph.vertices;
  graph.mark_revision = graph.revision;
}

void graph_list_rollback(graph_list& graph) {
  if (!graph.journal_on) return;
  for (auto entry = graph.journal.rbegin(); entry != graph.journal.rend(); ++entry)
    graph.map[entry->first] = entry->second;
  // Entries beyond the marked length were 0 before the map grew; they are dropped again.
  graph.map.resize(graph.mark_capacity);
  graph.capacity = graph.mark_capacity;
  graph.counter = graph.mark_counter;
  graph.components = graph.mark_components;
  graph.vertices = graph.mark_vertices;
  graph.revision = graph.mark_revision;
  graph.journal.clear();
}

void graph_list_follow(graph_list& graph, graph_list& source) {
  if (&graph == &source) return;
  const bool at_mark = source.journal_on && graph.revision == source.mark_revision;
  if (!at_mark) {
    // Not the state the journal starts from: copy everything.
    graph_list_assign(graph, source);
  } else {
    graph.map.resize(source.map.size(), 0);
    for (const auto& entry : source.journal) graph.map[entry.first] = source.map[entry.first];
    graph.capacity = source.capacity;
    graph.counter = source.counter;
    graph.components = source.components;
    graph.vertices = source.vertices;
    graph.revision = source.revision;
  }
  graph_list_mark(graph);
  graph_list_mark(source);
}

void graph_list_delete(graph_list& graph) {
  std::vector<std::int32_t>().swap(graph.map);
  std::vector<dummy_atom*>().swap(graph.work_neighbours);
  std::vector<std::int32_t>().swap(graph.work_serials);
  std::vector<dummy_atom*>().swap(graph.work_queue);
  std::vector<std::uint32_t>().swap(graph.work_reached);
  graph.work_pass = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(graph.journal);
  graph.journal_on = false;
  graph.mark_capacity = graph.mark_counter = graph.mark_components = graph.mark_vertices = 0;
  graph.capacity = 0;
  graph.counter = 0;
  graph.components = 0;
  graph.vertices = 0;
  graph.revision = new_revision();
}

}  // namespace veskan
