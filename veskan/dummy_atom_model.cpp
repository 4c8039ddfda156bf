// The dummy-atom model: lazy face-centred cubic lattice, symmetry mates, neighbours and phases.
#include "dummy_atom_model.hpp"

#include <algorithm>
#include <cmath>

#include "libutil.hpp"

namespace veskan {

namespace {

constexpr double pi = 3.141592653589793;
// This is the float nearest 2.1 widened to double, not the double 2.1. A reach of 2.1 r takes the
// touching neighbours at 2 r and leaves out the next shell at 2 sqrt(2) r, about 2.83 r.
constexpr double neighbour_factor = static_cast<double>(2.1f);

// Nearest-neighbour directions of the lattice, (111) layers normal to z; the layers above and
// below are turned by 60 degrees against each other (face-centred, not hexagonal, stacking).
constexpr double lattice_directions[12][3] = {
    {1.0, 0.0, 0.0},
    {0.5, 0.8660254037844386, 0.0},
    {-0.5, 0.8660254037844386, 0.0},
    {-1.0, 0.0, 0.0},
    {-0.5, -0.8660254037844386, 0.0},
    {0.5, -0.8660254037844386, 0.0},
    {0.5, -0.28867513459481287, 0.816496580927726},
    {0.0, 0.5773502691896257, 0.816496580927726},
    {-0.5, -0.28867513459481287, 0.816496580927726},
    {0.5, 0.28867513459481287, -0.816496580927726},
    {-0.5, 0.28867513459481287, -0.816496580927726},
    {0.0, -0.5773502691896257, -0.816496580927726}};

// Theta is accepted up to max_theta, and phi from 0 up to max_phi, each within zeroing_threshold
// of the upper end. A negative phi is first turned by 2 pi. For n = 3, max_phi is about 2.094, so
// phi = -0.5 becomes 5.78 and is refused. For k = 1, max_theta is pi and every theta passes.
bool in_asymmetric_unit(const spherical_coordinates& s, double max_phi, double max_theta) {
  const bool theta_ok =
      s.theta < max_theta || std::fabs(s.theta - max_theta) < zeroing_threshold;
  const bool phi_ok = (s.phi >= 0.0 && s.phi < max_phi) ||
                      (s.phi < 0.0 && s.phi + 2.0 * pi < max_phi) ||
                      std::fabs(s.phi - max_phi) < zeroing_threshold;
  return theta_ok && phi_ok;
}

// Turns p by t about y. For t = pi, (x, y, z) becomes (-x, y, -z).
vector rotate_y(const vector& p, double t) {
  const double c = std::cos(t), s = std::sin(t);
  return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}

// Turns p by -t about z. Over m = 1 .. n-1 this gives the same set of turns as +t.
vector rotate_z(const vector& p, double t) {
  const double c = std::cos(t), s = std::sin(t);
  return {c * p.x + s * p.y, -s * p.x + c * p.y, p.z};
}

// Stores a mate of candidate at p, or gives the candidate the sentinel when the place is taken.
void add_mate(dummy_atom_model& model, dummy_atom* candidate, const vector& p) {
  dummy_atom* mate = nullptr;
  dummy_atom_new(mate, p.x, p.y, p.z, candidate->radius);
  // A result other than mate means the tree already holds an atom at that place.
  if (dummy_atom_kdtree_insert(model.tree, mate) == mate) {
    // Mates take their serials from the tree's count after insertion, in the same sequence as
    // asymmetric-unit atoms, in place of the serial from dummy_atom_new.
    mate->serial = model.tree.count;
    dummy_atom_add_symmetry_mate(candidate, mate);
  } else {
    dummy_atom_delete(mate);
    // The sentinel keeps every mate list the same length with the same slot order. That length is
    // (k-1) + (n-1)k = nk - 1, for example 5 for n = 3 and k = 2.
    dummy_atom_add_symmetry_mate(candidate, model.sentinel);
  }
}

// The order is fixed: first the k-1 turns of p about y, then for each turn about z, that point and
// its k-1 turns about y. Mate slot m therefore means the same operation for every atom.
void build_mates(dummy_atom_model& model, dummy_atom* candidate) {
  const int n = symmetry_order(model.symmetry), k = symmetry_kind(model.symmetry);
  const vector p = candidate->position;
  for (int i = 1; i < k; ++i) add_mate(model, candidate, rotate_y(p, 2.0 * pi * i / k));
  for (int m = 1; m < n; ++m) {
    const vector q = rotate_z(p, 2.0 * pi * m / n);
    add_mate(model, candidate, q);
    for (int i = 1; i < k; ++i) add_mate(model, candidate, rotate_y(q, 2.0 * pi * i / k));
  }
}

// Only the particle and solvent phases have an accumulator. Any other phase stops the run with the
// message.
const inertia_accumulator& accumulator_of(const dummy_atom_model& model, std::int32_t phase,
                                          const char* message) {
  if (phase == phase_particle) return model.particle_inertia;
  if (phase == phase_solvent) return model.solvent_inertia;
  die(message);
}

// The boundary flag of every atom of the list, by the phase rule or (phase < 0) the solvent rule.
std::vector<char> boundary_flags(const dummy_atom_list& list, bool with_phase, std::int32_t phase) {
  std::vector<char> flags(list.size, 0);
  for (std::int32_t i = 0; i < list.size; ++i) {
    const dummy_atom* a = list.storage[i];
    if (with_phase && a->phase != phase) continue;
    for (std::int32_t t = 0; t < a->neighbours.size; ++t) {
      const std::int32_t other = a->neighbours.storage[t]->phase;
      if (with_phase ? other != phase : other == phase_solvent) {
        flags[i] = 1;
        break;
      }
    }
  }
  return flags;
}

// Distances are measured only between flagged atoms i < j, and from a to each of b's mates. To the
// largest one the function adds two radii of the last atom. For example, two flagged atoms 10
// apart with radius 1 give 12, and a single atom gives 2 r.
double max_diameter(const dummy_atom_list& list, bool with_phase, std::int32_t phase) {
  if (list.size == 0) return 0.0;
  const std::vector<char> boundary = boundary_flags(list, with_phase, phase);
  double d = 0.0;
  for (std::int32_t j = 0; j < list.size; ++j) {
    if (!boundary[j]) continue;
    const dummy_atom* b = list.storage[j];
    for (std::int32_t i = 0; i < j; ++i) {
      if (!boundary[i]) continue;
      const dummy_atom* a = list.storage[i];
      d = std::max(d, dummy_atom_distance(a, b));
      for (std::int32_t m = 0; m < b->symmetry_mates.size; ++m)
        d = std::max(d, dummy_atom_distance(a, b->symmetry_mates.storage[m]));
    }
  }
  return d + 2.0 * list.storage[list.size - 1]->radius;
}

}  // namespace

// The sentinel, radius 0 at the origin with serial -1, stands for mates whose place is taken. It
// is never put in the tree or the atom list. The first atom sits at the origin with serial 1 and
// goes into the tree, so later serials count on from 2. It gets no mates.
void dummy_atom_model_init(dummy_atom_model& model, symmetry_code symmetry, double r) {
  dummy_atom_list_init(model.atoms);
  dummy_atom_list_init(model.particle);
  dummy_atom_kdtree_init(model.tree);
  inertia_init(model.solvent_inertia);
  inertia_init(model.particle_inertia);
  model.radius = r;
  model.symmetry = symmetry;
  model.max_neighbours = 12;
  dummy_atom_new(model.sentinel, 0.0, 0.0, 0.0, 0.0);
  model.sentinel->serial = -1;
  dummy_atom* first = nullptr;
  dummy_atom_new(first, 0.0, 0.0, 0.0, r);
  first->serial = 1;
  dummy_atom_list_append(model.atoms, first);
  dummy_atom_kdtree_insert(model.tree, first);
}

// The order of steps matters. First, new lattice places in the asymmetric unit are made, with
// their mates. Next, the atom, its mates, each unexpanded neighbour and their mates are linked.
// Only then are the amplitudes filled, so the neighbours exist before the atom's phase can change.
void dummy_atom_model_expand(dummy_atom_model& model, dummy_atom* atom, const std::vector<double>& s,
                             int lmax) {
  if (atom->expanded) return;
  const int n = symmetry_order(model.symmetry), k = symmetry_kind(model.symmetry);
  const double max_phi = 2.0 * pi / n, max_theta = pi / k;
  const double a = atom->radius;

  dummy_atom* kept[12];
  int kept_count = 0;
  for (const auto& d : lattice_directions) {
    dummy_atom* candidate = nullptr;
    dummy_atom_new(candidate, atom->position.x + 2.0 * a * d[0], atom->position.y + 2.0 * a * d[1],
                   atom->position.z + 2.0 * a * d[2], a);
    // Places outside the asymmetric unit are dropped, because the mates of the places kept inside
    // it cover them.
    if (in_asymmetric_unit(candidate->spherical, max_phi, max_theta))
      kept[kept_count++] = candidate;
    else
      dummy_atom_delete(candidate);
  }
  for (int c = 0; c < kept_count; ++c) {
    dummy_atom* candidate = kept[c];
    // This place is already occupied by an atom or a mate, so the candidate is dropped.
    if (dummy_atom_kdtree_insert(model.tree, candidate) != candidate) {
      dummy_atom_delete(candidate);
      continue;
    }
    candidate->serial = model.tree.count;
    dummy_atom_list_append(model.atoms, candidate);
    if (model.symmetry != symmetry_p1) build_mates(model, candidate);
  }

  // The expanded atom must end with neighbours. Its mates may have none yet, so for them the run
  // does not stop.
  dummy_atom_model_find_neighbours(model, atom, false);
  for (std::int32_t m = 0; m < atom->symmetry_mates.size; ++m) {
    dummy_atom* mate = atom->symmetry_mates.storage[m];
    if (mate != model.sentinel && !mate->expanded) dummy_atom_model_find_neighbours(model, mate, true);
  }
  const std::int32_t neighbour_count = atom->neighbours.size;
  for (std::int32_t t = 0; t < neighbour_count; ++t) {
    dummy_atom* b = atom->neighbours.storage[t];
    // An expanded atom was linked when it was expanded, and atoms made later link themselves to it
    // in both directions.
    if (b->expanded) continue;
    dummy_atom_model_find_neighbours(model, b, false);
    for (std::int32_t m = 0; m < b->symmetry_mates.size; ++m) {
      dummy_atom* mate = b->symmetry_mates.storage[m];
      if (mate != model.sentinel && !mate->expanded)
        dummy_atom_model_find_neighbours(model, mate, true);
    }
  }

  dummy_atom_compute_amplitudes(atom, lmax, s);
  atom->expanded = true;
  for (std::int32_t m = 0; m < atom->symmetry_mates.size; ++m) {
    dummy_atom* mate = atom->symmetry_mates.storage[m];
    if (mate == model.sentinel) continue;
    dummy_atom_compute_amplitudes(mate, lmax, s);
    mate->expanded = true;
  }
  // Computing and then zeroing the sentinel's amplitudes, once, sizes its storage and makes its
  // mate slots add nothing.
  if (!model.sentinel->expanded) {
    dummy_atom_compute_amplitudes(model.sentinel, lmax, s);
    atom_amplitudes_zero(model.sentinel->amplitudes);
    model.sentinel->expanded = true;
  }
}

// query_buffer is model state that each query refills. Each candidate's distance is checked again
// against reach. The contains checks keep a link that is already there from being added twice, in
// either direction. max_neighbours keeps the largest list seen, starting at 12.
void dummy_atom_model_find_neighbours(dummy_atom_model& model, dummy_atom* atom, bool none_allowed) {
  const double reach = neighbour_factor * atom->radius;
  dummy_atom_kdtree_query(model.tree, atom->position, reach, model.query_buffer);
  for (dummy_atom* other : model.query_buffer) {
    if (other == atom || dummy_atom_distance(atom, other) > reach) continue;
    if (!dummy_atom_list_contains(atom->neighbours, other)) dummy_atom_add_neighbour(atom, other);
    if (!dummy_atom_list_contains(other->neighbours, atom)) dummy_atom_add_neighbour(other, atom);
  }
  if (atom->neighbours.size == 0 && !none_allowed)
    die("internal error: atom with no neighbours does not make sense");
  model.max_neighbours = std::max(model.max_neighbours, atom->neighbours.size);
}

void dummy_atom_model_switch_phases(dummy_atom_model& model, dummy_atom* atom) {
  // The phase is read before any toggle: the inertia moves follow the old phase, and the atom
  // itself is toggled last.
  const bool leaving = atom->phase == phase_particle;
  auto move = [&](const dummy_atom* a) {
    if (leaving) {
      model.solvent_inertia = inertia_add_point(model.solvent_inertia, a->position);
      model.particle_inertia = inertia_remove_point(model.particle_inertia, a->position);
    } else {
      model.solvent_inertia = inertia_remove_point(model.solvent_inertia, a->position);
      model.particle_inertia = inertia_add_point(model.particle_inertia, a->position);
    }
  };
  move(atom);
  for (std::int32_t m = 0; m < atom->symmetry_mates.size; ++m) {
    dummy_atom* mate = atom->symmetry_mates.storage[m];
    // Serial -1 marks the sentinel, which takes part in no accumulator and never changes phase.
    if (mate->serial == -1) continue;
    move(mate);
    dummy_atom_set_phase(mate);
  }
  dummy_atom_set_phase(atom);
}

// The particle list holds only atoms flipped through here, not their mates. It is updated before
// the toggle, while the old phase can still be read.
void dummy_atom_model_flip(dummy_atom_model& model, dummy_atom* atom) {
  if (atom->phase == phase_particle)
    dummy_atom_list_remove(model.particle, atom);
  else
    dummy_atom_list_append(model.particle, atom);
  dummy_atom_model_switch_phases(model, atom);
}

dummy_atom* dummy_atom_model_random_atom(dummy_atom_model& model) {
  for (;;) {
    dummy_atom* a = dummy_atom_list_random_atom(model.atoms);
    // Draws again until it gets a particle atom, an atom with no links, or a solvent atom that
    // touches the particle. Flips therefore happen only at the particle's surface.
    if (a->phase == phase_particle || a->neighbours.size == 0 || a->particle_neighbours > 0) return a;
  }
}

vector dummy_atom_model_center(const dummy_atom_model& model, std::int32_t phase) {
  return inertia_center(
      accumulator_of(model, phase, "internal error: unknown phase in dummy_atom_model_center()"));
}

// Returns a copy of the accumulator.
inertia_accumulator dummy_atom_model_inertia_tensor(const dummy_atom_model& model, std::int32_t phase) {
  return accumulator_of(model, phase,
                        "internal error: unknown phase in dummy_atom_model_inertia_tensor()");
}

double dummy_atom_model_rg(const dummy_atom_model& model, std::int32_t phase) {
  return inertia_rg(dummy_atom_model_inertia_tensor(model, phase));
}

double dummy_atom_model_max_diameter(const dummy_atom_list& list) {
  // In this form, the boundary is every atom with a solvent neighbour.
  return max_diameter(list, false, phase_solvent);
}

double dummy_atom_model_max_diameter(const dummy_atom_list& list, std::int32_t phase) {
  return max_diameter(list, true, phase);
}

std::int32_t dummy_atom_model_max_neighbours(const dummy_atom_model& model) {
  return model.max_neighbours;
}

std::int32_t dummy_atom_model_particle_count(const dummy_atom_model& model) {
  // Counted over the tree, which holds the mates as well as the atom list.
  return dummy_atom_kdtree_count(model.tree, phase_particle);
}

// Searches only the atom list, not the mates. The run stops when the serial is found none or
// several times.
void dummy_atom_model_find_atom(const dummy_atom_model& model, std::int32_t serial, dummy_atom*& atom) {
  atom = nullptr;
  int found = 0;
  for (std::int32_t i = 0; i < model.atoms.size; ++i) {
    if (model.atoms.storage[i]->serial != serial) continue;
    atom = model.atoms.storage[i];
    ++found;
  }
  if (found == 0) die("internal error: atom not found");
  if (found > 1) die("internal error: atom found multiple times");
}

// Each mate is held in the list of the one candidate it was made for, so it is deleted there. The
// shared sentinel is skipped in those lists and deleted once.
void dummy_atom_model_delete(dummy_atom_model& model) {
  for (std::int32_t i = 0; i < model.atoms.size; ++i) {
    dummy_atom* a = model.atoms.storage[i];
    for (std::int32_t m = 0; m < a->symmetry_mates.size; ++m) {
      dummy_atom* mate = a->symmetry_mates.storage[m];
      if (mate != model.sentinel) dummy_atom_delete(mate);
    }
    dummy_atom_delete(a);
  }
  dummy_atom_delete(model.sentinel);
  dummy_atom_list_delete(model.atoms);
  dummy_atom_list_delete(model.particle);
  dummy_atom_kdtree_delete(model.tree);
  std::vector<dummy_atom*>().swap(model.query_buffer);
}

}  // namespace veskan
