// Dummy atoms and the growable list of atom references.
#include "dummy_atom.hpp"

#include <algorithm>
#include <cmath>

#include "libutil.hpp"
#include "random.hpp"

namespace veskan {

namespace {
// Counts the atoms made by dummy_atom_new in this process. It is raised before each use, so the
// first atom gets serial 1, and deleting an atom never lowers it.
std::int32_t serial_counter = 0;
// 4/3 x pi, so that an atom of radius 2 gets a volume of 4.18879 x 8 = 33.51.
constexpr double four_thirds_pi = 4.1887902047863905;
constexpr std::int32_t initial_capacity = 16;
}  // namespace

std::int32_t dummy_atom_serial_counter() { return serial_counter; }

// The atom is made with new and belongs to the caller until dummy_atom_delete. Its spherical
// coordinates are taken from the position once, here, and the amplitudes are later computed from
// them. It starts as solvent, which matches a particle_neighbours count of 0.
void dummy_atom_new(dummy_atom*& atom, double x, double y, double z, double radius) {
  ++serial_counter;
  atom = new dummy_atom;
  atom->serial = serial_counter;
  atom->phase = phase_solvent;
  atom->radius = radius;
  atom->volume = four_thirds_pi * radius * radius * radius;
  atom->expanded = false;
  atom->position = vector_new(x, y, z);
  atom->spherical = spherical_from_cartesian(atom->position);
  dummy_atom_list_init(atom->neighbours);
  dummy_atom_list_init(atom->symmetry_mates);
  atom_amplitudes_init(atom->amplitudes);
}

// A null atom is passed over. Other atoms whose neighbour or mate lists hold this atom are not
// changed.
void dummy_atom_delete(dummy_atom*& atom) {
  if (atom == nullptr) return;
  dummy_atom_list_delete(atom->neighbours);
  dummy_atom_list_delete(atom->symmetry_mates);
  atom_amplitudes_delete(atom->amplitudes);
  delete atom;
  atom = nullptr;
}

std::int32_t dummy_atom_phase(const dummy_atom* atom) { return atom->phase; }

// Counts change only when the atom moves into or out of the particle phase. For example, solvent
// to particle adds 1 to each neighbour's particle_neighbours, while a change between two
// non-particle phases changes no count.
void dummy_atom_set_phase(dummy_atom* atom, std::int32_t phase) {
  const bool was = atom->phase == phase_particle, is = phase == phase_particle;
  atom->phase = phase;
  if (was == is) return;
  // Every neighbour link goes both ways, so the atom's neighbours are the atoms that count it.
  const std::int32_t change = is ? 1 : -1;
  for (std::int32_t i = 0; i < atom->neighbours.size; ++i) atom->neighbours.storage[i]->particle_neighbours += change;
}

void dummy_atom_set_phase(dummy_atom* atom) {
  dummy_atom_set_phase(atom, atom->phase == phase_solvent ? phase_particle : phase_solvent);
}

double dummy_atom_volume(const dummy_atom* atom) { return atom->volume; }

double dummy_atom_distance(const dummy_atom* a, const dummy_atom* b) {
  return vector_distance(a->position, b->position);
}

const dummy_atom_list& dummy_atom_neighbours(const dummy_atom* atom) { return atom->neighbours; }

dummy_atom_list dummy_atom_neighbours(const dummy_atom* atom, std::int32_t phase) {
  dummy_atom_list result;
  dummy_atom_list_init(result);
  for (std::int32_t i = 0; i < atom->neighbours.size; ++i) {
    dummy_atom* other = atom->neighbours.storage[i];
    if (other->phase == phase) dummy_atom_list_append(result, other);
  }
  return result;
}

// Links one way only, so the caller adds the reverse link. The serial is cached only for the first
// 12 neighbours, at index size - 1 of the list just grown. A 13th neighbour's serial is read from
// the list by dummy_atom_neighbour_serial.
void dummy_atom_add_neighbour(dummy_atom* atom, dummy_atom* other) {
  dummy_atom_list_append(atom->neighbours, other);
  if (atom->neighbours.size <= kept_neighbour_serials) atom->neighbour_serials[atom->neighbours.size - 1] = other->serial;
  if (other->phase == phase_particle) ++atom->particle_neighbours;
}

const dummy_atom_list& dummy_atom_symmetry_mates(const dummy_atom* atom) {
  return atom->symmetry_mates;
}

void dummy_atom_add_symmetry_mate(dummy_atom* atom, dummy_atom* other) {
  dummy_atom_list_append(atom->symmetry_mates, other);
}

void dummy_atom_compute_amplitudes(dummy_atom* atom, int lmax, const std::vector<double>& s) {
  atom_amplitudes_compute(atom->amplitudes, atom->spherical, s, atom->volume, lmax);
}

// Any earlier storage is dropped, and the 16 slots are set to null.
void dummy_atom_list_init(dummy_atom_list& list) {
  list.storage.assign(initial_capacity, nullptr);
  list.capacity = initial_capacity;
  list.size = 0;
}

// An n equal to the capacity is allowed and changes nothing. New slots are null.
void dummy_atom_list_reserve(dummy_atom_list& list, std::int32_t n) {
  if (n < list.capacity) die("internal error: dummy_atom_list_reserve: attempt to shrink");
  list.storage.resize(n, nullptr);
  list.capacity = n;
}

// Unlike dummy_atom_list_clear, this frees the memory; swapping with an empty vector gives up its
// buffer.
void dummy_atom_list_delete(dummy_atom_list& list) {
  std::vector<dummy_atom*>().swap(list.storage);
  list.capacity = 0;
  list.size = 0;
}

void dummy_atom_list_append(dummy_atom_list& list, dummy_atom* atom) {
  // A deleted list (capacity 0) grows to the initial capacity rather than to 2 x 0.
  if (list.size == list.capacity)
    dummy_atom_list_reserve(list, list.size > 0 ? 2 * list.size : initial_capacity);
  list.storage[list.size++] = atom;
}

// A null atom, or one not in the list, leaves the list as it was. Later elements move down one
// place, and the freed slot is set back to null.
void dummy_atom_list_remove(dummy_atom_list& list, const dummy_atom* atom) {
  if (atom == nullptr) return;
  const auto begin = list.storage.begin(), end = begin + list.size;
  const auto found = std::find(begin, end, atom);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --list.size;
  list.storage[list.size] = nullptr;
}

bool dummy_atom_list_contains(const dummy_atom_list& list, const dummy_atom* atom) {
  const auto begin = list.storage.begin(), end = begin + list.size;
  return std::find(begin, end, atom) != end;
}

std::int32_t dummy_atom_list_size(const dummy_atom_list& list, std::int32_t phase) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < list.size; ++i)
    if (list.storage[i]->phase == phase) ++count;
  return count;
}

// A copy of the pointers: the atoms themselves are shared.
std::vector<dummy_atom*> dummy_atom_list_to_array(const dummy_atom_list& list) {
  return {list.storage.begin(), list.storage.begin() + list.size};
}

// For size 5 and u = 0.99, the index is floor(4.95) = 4, the fifth element. An empty list gives
// index 0, which is not below 0, and the run stops.
dummy_atom* dummy_atom_list_random_atom(const dummy_atom_list& list) {
  const float u = random_uniform_single();
  // The product is formed in double so that it stays below size for every u < 1.
  const auto index = static_cast<std::int32_t>(std::floor(list.size * static_cast<double>(u)));
  dummy_atom* atom = index < list.size ? list.storage[index] : nullptr;
  if (atom == nullptr) die_detail("internal error", "dummy_atom_list_random_atom: no such atom");
  return atom;
}

void dummy_atom_list_copy(dummy_atom_list& list, const dummy_atom_list& other) {
  // Copies the storage, capacity and size, so the two lists grow separately while sharing their
  // atoms.
  list = other;
}

void dummy_atom_list_append_list(dummy_atom_list& list, const dummy_atom_list& other) {
  // Because n is fixed, a list appended to itself doubles, for example from 3 to 6 elements,
  // instead of never ending. Reading other.storage after growth is valid because growth resizes
  // that same vector.
  const std::int32_t n = other.size;  // other may be list itself
  for (std::int32_t i = 0; i < n; ++i) dummy_atom_list_append(list, other.storage[i]);
}

// The pointers past size stay in storage until they are overwritten.
void dummy_atom_list_clear(dummy_atom_list& list) { list.size = 0; }

bool dummy_atom_list_is_empty(const dummy_atom_list& list) { return list.size == 0; }

}  // namespace veskan
