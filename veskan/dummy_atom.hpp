// Dummy atoms (equal spheres of veskan's lattice model) and the growable list of atom references.
// Atoms are created one by one on the heap and referred to by pointer; lists never own atoms.
// List indices in the interface count from 1.
#pragma once

#include <cstdint>
#include <vector>

#include "amplitudes.hpp"
#include "enumerations.hpp"
#include "vector.hpp"

namespace veskan {

struct dummy_atom;

struct dummy_atom_list {
  std::vector<dummy_atom*> storage;  // capacity entries; the first size ones are in use
  std::int32_t capacity = 0;
  std::int32_t size = 0;
};

// Serials of the first neighbours kept in the atom itself (a lattice atom has 12 neighbours).
inline constexpr std::int32_t kept_neighbour_serials = 12;

// The fields a trial reads come first, the neighbours' serials among them, so that walks over the
// neighbours' labels need not visit the neighbours. A serial is final before the atom is linked.
struct dummy_atom {
  std::int32_t serial = 0;  // identity; index into the connectivity map
  std::int32_t phase = phase_solvent;
  std::int32_t particle_neighbours = 0;  // neighbours in the particle phase, kept by the phase setters
  std::int32_t neighbour_serials[kept_neighbour_serials] = {};  // of the first neighbours, in list order
  bool expanded = false;
  dummy_atom_list neighbours;       // atoms within 2.1 r
  dummy_atom_list symmetry_mates;
  vector position;
  spherical_coordinates spherical;  // of the position, computed at creation
  atom_amplitudes amplitudes;       // empty until the atom is expanded
  double radius = 0.0;
  double volume = 0.0;  // 4/3 pi r^3
};

// The serial of neighbour t (counted from 0) of the atom.
inline std::int32_t dummy_atom_neighbour_serial(const dummy_atom* atom, std::int32_t t) {
  return t < kept_neighbour_serials ? atom->neighbour_serials[t] : atom->neighbours.storage[t]->serial;
}

// Number of atoms created so far in this process (the provisional serial of the last one).
std::int32_t dummy_atom_serial_counter();

// A new solvent atom at vector_new(x, y, z) with the given radius and the next serial.
void dummy_atom_new(dummy_atom*& atom, double x, double y, double z, double radius);
// Releases the atom and its own storage (not its neighbours or mates); atom becomes nullptr.
void dummy_atom_delete(dummy_atom*& atom);
// The atom's phase.
std::int32_t dummy_atom_phase(const dummy_atom* atom);
// Sets the phase (and the particle-neighbour counts of the atom's neighbours).
void dummy_atom_set_phase(dummy_atom* atom, std::int32_t phase);
// Toggles the phase: 0 becomes 1, anything else 0.
void dummy_atom_set_phase(dummy_atom* atom);
// The atom's volume.
double dummy_atom_volume(const dummy_atom* atom);
// Distance between the centres of a and b.
double dummy_atom_distance(const dummy_atom* a, const dummy_atom* b);
// The atom's own neighbour list, for reading only.
const dummy_atom_list& dummy_atom_neighbours(const dummy_atom* atom);
// A new list of the neighbours of the given phase, in neighbour-list order.
dummy_atom_list dummy_atom_neighbours(const dummy_atom* atom, std::int32_t phase);
// Appends other to the neighbour list (no duplicate check), counting it when it is particle.
void dummy_atom_add_neighbour(dummy_atom* atom, dummy_atom* other);
// The atom's own mate list, for reading only.
const dummy_atom_list& dummy_atom_symmetry_mates(const dummy_atom* atom);
// Appends other to the mate list.
void dummy_atom_add_symmetry_mate(dummy_atom* atom, dummy_atom* other);
// Fills the atom's amplitudes on the fit grid s up to order lmax.
void dummy_atom_compute_amplitudes(dummy_atom* atom, int lmax, const std::vector<double>& s);

// Empty list with room for 16.
void dummy_atom_list_init(dummy_atom_list& list);
// Capacity n; stops the run when n is below the capacity.
void dummy_atom_list_reserve(dummy_atom_list& list, std::int32_t n);
// Releases the storage; capacity and size 0.
void dummy_atom_list_delete(dummy_atom_list& list);
// Appends the atom, doubling the capacity first when full.
void dummy_atom_list_append(dummy_atom_list& list, dummy_atom* atom);
// Removes the first element that is this atom, keeping the order of the others.
void dummy_atom_list_remove(dummy_atom_list& list, const dummy_atom* atom);
// True when an element is this atom.
bool dummy_atom_list_contains(const dummy_atom_list& list, const dummy_atom* atom);
// Element i, 1 <= i <= size (not checked).
inline dummy_atom* dummy_atom_list_get(const dummy_atom_list& list, std::int32_t i) {
  return list.storage[i - 1];
}
// Number of elements.
inline std::int32_t dummy_atom_list_size(const dummy_atom_list& list) { return list.size; }
// Number of elements whose atom has the phase.
std::int32_t dummy_atom_list_size(const dummy_atom_list& list, std::int32_t phase);
// A new array of the elements.
std::vector<dummy_atom*> dummy_atom_list_to_array(const dummy_atom_list& list);
// An element drawn with equal chances from one single-precision deviate.
dummy_atom* dummy_atom_list_random_atom(const dummy_atom_list& list);
// A new list with other's elements.
void dummy_atom_list_copy(dummy_atom_list& list, const dummy_atom_list& other);
// Appends all of other's elements.
void dummy_atom_list_append_list(dummy_atom_list& list, const dummy_atom_list& other);
// Size 0, storage kept.
void dummy_atom_list_clear(dummy_atom_list& list);
// True when the size is 0.
bool dummy_atom_list_is_empty(const dummy_atom_list& list);

}  // namespace veskan
