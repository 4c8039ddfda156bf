// The dummy-atom model: spheres of one radius r on a face-centred cubic lattice of spacing 2r,
// each solvent or particle. The lattice grows lazily from one atom at the origin: expanding an
// atom stores its lattice neighbours that lie in the asymmetric unit of the point group, gives
// each its symmetry mates, links atoms closer than 2.1 r and computes their amplitudes.
// The model owns every atom of its lattice, the mates and the sentinel included.
#pragma once

#include <cstdint>
#include <vector>

#include "dummy_atom.hpp"
#include "dummy_atom_tree.hpp"
#include "enumerations.hpp"
#include "inertia.hpp"
#include "vector.hpp"

namespace veskan {

struct dummy_atom_model {
  dummy_atom_list atoms;     // the asymmetric unit in the order of storing (no mates)
  dummy_atom_list particle;  // atoms of the list above that are particle, as they became so
  dummy_atom_kdtree tree;    // every stored atom, mates included
  inertia_accumulator solvent_inertia;
  inertia_accumulator particle_inertia;  // particle atoms and their mates
  dummy_atom* sentinel = nullptr;  // stands for a mate that fell on a stored atom; serial -1
  double radius = 0.0;
  std::int32_t max_neighbours = 12;
  symmetry_code symmetry = symmetry_p1;
  std::vector<dummy_atom*> query_buffer;  // reused by the neighbour search
};

// Empty model with the sentinel and one solvent atom of radius r at the origin (serial 1).
void dummy_atom_model_init(dummy_atom_model& model, symmetry_code symmetry, double r);
// Grows the lattice around atom and computes amplitudes on the grid s up to order lmax;
// nothing when the atom is already expanded.
void dummy_atom_model_expand(dummy_atom_model& model, dummy_atom* atom, const std::vector<double>& s,
                             int lmax);
// Links atom with every stored atom within 2.1 r; stops the run when it ends with none and
// none_allowed is false.
void dummy_atom_model_find_neighbours(dummy_atom_model& model, dummy_atom* atom, bool none_allowed);
// Moves atom and its mates (the sentinel aside) to the other phase with the model's accumulators,
// leaving the particle list as it is (the flip below, less its list step).
void dummy_atom_model_switch_phases(dummy_atom_model& model, dummy_atom* atom);
// Moves atom and its mates to the other phase, keeping the particle list and accumulators.
void dummy_atom_model_flip(dummy_atom_model& model, dummy_atom* atom);
// An atom for a trial move: a particle atom, or a solvent one touching the particle (or alone).
dummy_atom* dummy_atom_model_random_atom(dummy_atom_model& model);
// Centre of the particle's accumulator (phase 1, the default) or of the solvent's (phase 0).
vector dummy_atom_model_center(const dummy_atom_model& model, std::int32_t phase = phase_particle);
// A copy of the phase's accumulator.
inertia_accumulator dummy_atom_model_inertia_tensor(const dummy_atom_model& model,
                                                    std::int32_t phase = phase_particle);
// Radius of gyration of the phase's accumulator.
double dummy_atom_model_rg(const dummy_atom_model& model, std::int32_t phase = phase_particle);
// Largest distance between boundary atoms of the list (mates of the later atom of each pair
// included), plus twice the radius of the list's last atom; 0 for an empty list.
double dummy_atom_model_max_diameter(const dummy_atom_list& list);
// The same with boundary atoms taken as the atoms of the phase with a neighbour of another phase.
double dummy_atom_model_max_diameter(const dummy_atom_list& list, std::int32_t phase);
// The largest neighbour count found so far (at least 12).
std::int32_t dummy_atom_model_max_neighbours(const dummy_atom_model& model);
// Number of stored particle atoms, mates included.
std::int32_t dummy_atom_model_particle_count(const dummy_atom_model& model);
// The atom of the atoms list with the serial; stops the run when there is none or several.
void dummy_atom_model_find_atom(const dummy_atom_model& model, std::int32_t serial, dummy_atom*& atom);
// Releases every atom and all storage.
void dummy_atom_model_delete(dummy_atom_model& model);

}  // namespace veskan
