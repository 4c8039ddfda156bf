// Dummy atoms, lists of atom references and the first-in first-out list.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dummy_atom.hpp"
#include "linked_list.hpp"
#include "random.hpp"
#include "stop_capture.hpp"
#include "atom_pool.hpp"

using namespace veskan;

namespace {

// Copies the used part of a list into a vector, so that a whole list can be compared with one
// EXPECT_EQ.
std::vector<dummy_atom*> elements(const dummy_atom_list& list) {
  return dummy_atom_list_to_array(list);
}

}  // namespace

TEST(DummyAtom, NewSetsEveryField) {
  Atoms atoms;
  const std::int32_t before = dummy_atom_serial_counter();
  // The y component 1e-9 is small enough to be cleared, so the atom sits at (-2, 0, 0) on the
  // negative x axis, which is why phi comes out as exactly pi.
  dummy_atom* a = atoms.make(-2, 1e-9, 0, 1.5);
  EXPECT_EQ(a->serial, before + 1);
  EXPECT_EQ(dummy_atom_serial_counter(), before + 1);
  EXPECT_EQ(dummy_atom_phase(a), phase_solvent);
  EXPECT_EQ(a->position.y, 0.0);  // tiny component cleared
  EXPECT_DOUBLE_EQ(a->spherical.phi, 3.141592653589793);
  // The volume is the sphere constant times the radius cubed, and it is compared exactly, so it
  // must be computed as this same product.
  EXPECT_EQ(dummy_atom_volume(a), 4.1887902047863905 * 1.5 * 1.5 * 1.5);
  EXPECT_FALSE(a->expanded);
  // A new atom's neighbour list starts with room for 16, the same starting capacity the list tests
  // see after their first append.
  EXPECT_EQ(a->neighbours.capacity, 16);
  EXPECT_EQ(dummy_atom_list_size(dummy_atom_symmetry_mates(a)), 0);
  dummy_atom* deleted = nullptr;
  // Starting from a null pointer, dummy_atom_new creates an atom and takes a serial; deleting it
  // sets the pointer back to null, and a second delete on that null does nothing.
  dummy_atom_new(deleted, 0, 0, 0, 1);
  dummy_atom_delete(deleted);
  EXPECT_EQ(deleted, nullptr);
  dummy_atom_delete(deleted);  // none is left alone
  // Serials are never handed back: the deleted atom still advanced the counter, so it stands two
  // past its start.
  EXPECT_EQ(dummy_atom_serial_counter(), before + 2);  // deleted atoms still count
}

TEST(DummyAtom, PhaseToggleAndNeighboursByPhase) {
  Atoms atoms;
  dummy_atom* a = atoms.make();
  // Without a phase argument set_phase toggles; two toggles from solvent return to solvent, and
  // one toggle from particle or from the unknown value 7 also lands on solvent.
  dummy_atom_set_phase(a);
  dummy_atom_set_phase(a);
  EXPECT_EQ(dummy_atom_phase(a), phase_solvent);
  dummy_atom_set_phase(a, phase_particle);
  dummy_atom_set_phase(a);
  EXPECT_EQ(dummy_atom_phase(a), phase_solvent);
  dummy_atom_set_phase(a, 7);
  dummy_atom_set_phase(a);
  EXPECT_EQ(dummy_atom_phase(a), phase_solvent);

  // The neighbours lie at x = 0, 2, 4 and 6, so n[0] and n[3] are 6 apart.
  dummy_atom* n[4];
  for (int i = 0; i < 4; ++i) {
    n[i] = atoms.make(2.0 * i, 0, 0);
    dummy_atom_add_neighbour(a, n[i]);
  }
  dummy_atom_set_phase(n[1], phase_particle);
  dummy_atom_set_phase(n[3], phase_particle);
  // With a phase, the call builds a new list holding only the neighbours in that phase, in their
  // original order; without one, it returns the atom's own list.
  dummy_atom_list particle = dummy_atom_neighbours(a, phase_particle);
  EXPECT_EQ(elements(particle), (std::vector<dummy_atom*>{n[1], n[3]}));
  EXPECT_EQ(&dummy_atom_neighbours(a), &a->neighbours);  // the atom's own list
  EXPECT_EQ(dummy_atom_list_size(a->neighbours, phase_particle), 2);
  EXPECT_DOUBLE_EQ(dummy_atom_distance(n[0], n[3]), 6.0);
  dummy_atom_add_symmetry_mate(a, n[2]);
  EXPECT_EQ(dummy_atom_list_get(dummy_atom_symmetry_mates(a), 1), n[2]);
}

// The serials an atom keeps of its first neighbours are theirs, in list order, also past the kept
// ones; a neighbour linked when particle is counted.
TEST(DummyAtom, NeighbourSerialsAndParticleCountFollowTheLinks) {
  Atoms atoms;
  dummy_atom* a = atoms.make();
  // There are five more neighbours than serials are kept, so the lookup is also checked past the
  // kept ones. The serials 500 - 7 i are distinct and descending, so a serial taken from the wrong
  // neighbour would show. The phase is set before linking, so the particle count of 6 is the
  // number of i divisible by 3.
  for (int i = 0; i < kept_neighbour_serials + 5; ++i) {
    dummy_atom* b = atoms.make(2.0 * i, 1, 0);
    b->serial = 500 - 7 * i;
    if (i % 3 == 0) dummy_atom_set_phase(b, phase_particle);
    dummy_atom_add_neighbour(a, b);
  }
  // The serial index t is zero-based and matches storage[t], unlike dummy_atom_list_get, which
  // counts from 1.
  for (std::int32_t t = 0; t < a->neighbours.size; ++t)
    EXPECT_EQ(dummy_atom_neighbour_serial(a, t), a->neighbours.storage[t]->serial) << t;
  EXPECT_EQ(a->particle_neighbours, 6);
}

TEST(DummyAtomList, GrowsByDoublingAndKeepsOrder) {
  Atoms atoms;
  dummy_atom_list list;
  dummy_atom_list_init(list);
  std::vector<dummy_atom*> expected;
  // A capacity of 16 holds the first 16 atoms (i = 15); the 17th doubles it to 32 and the 33rd to
  // 64.
  for (int i = 0; i < 33; ++i) {
    expected.push_back(atoms.make(i, 0, 0));
    dummy_atom_list_append(list, expected.back());
    if (i == 15) {
      EXPECT_EQ(list.capacity, 16);
    }
    if (i == 16) {
      EXPECT_EQ(list.capacity, 32);
    }
  }
  EXPECT_EQ(list.capacity, 64);
  EXPECT_EQ(elements(list), expected);
  EXPECT_EQ(dummy_atom_list_get(list, 1), expected[0]);
  EXPECT_EQ(dummy_atom_list_get(list, 33), expected[32]);
  // Reserving exactly the current capacity keeps the contents; asking for less stops with an
  // internal error, which error_of_stop captures as text.
  dummy_atom_list_reserve(list, 64);  // equal capacity is allowed
  EXPECT_EQ(elements(list), expected);
  EXPECT_EQ(error_of_stop([&] { dummy_atom_list_reserve(list, 63); }),
            " internal error: dummy_atom_list_reserve: attempt to shrink\n");
  dummy_atom_list_delete(list);
  EXPECT_EQ(list.capacity, 0);
  // After delete the capacity is 0, and an append grows the storage again before writing.
  dummy_atom_list_append(list, expected[0]);  // a deleted list does not overrun
  EXPECT_EQ(dummy_atom_list_size(list), 1);
}

TEST(DummyAtomList, RemoveFirstOccurrenceOnly) {
  Atoms atoms;
  dummy_atom *a = atoms.make(), *b = atoms.make(), *c = atoms.make(), *stranger = atoms.make();
  dummy_atom_list list;
  dummy_atom_list_init(list);
  for (dummy_atom* x : {a, b, c, b}) dummy_atom_list_append(list, x);
  // Removing an atom that is not in the list, or null, leaves the list as it is.
  dummy_atom_list_remove(list, stranger);
  dummy_atom_list_remove(list, nullptr);
  EXPECT_EQ(elements(list), (std::vector<dummy_atom*>{a, b, c, b}));
  // Only the first b is removed: {a, b, c, b} becomes {a, c, b}.
  dummy_atom_list_remove(list, b);
  EXPECT_EQ(elements(list), (std::vector<dummy_atom*>{a, c, b}));
  EXPECT_TRUE(dummy_atom_list_contains(list, b));
  dummy_atom_list_remove(list, b);
  EXPECT_FALSE(dummy_atom_list_contains(list, b));
  EXPECT_FALSE(dummy_atom_list_contains(list, nullptr));  // unused storage is not searched

  dummy_atom_list copy;
  dummy_atom_list_copy(copy, list);
  // Appending a list to itself adds each element once, so {a, c} becomes {a, c, a, c} rather than
  // growing without end.
  dummy_atom_list_append_list(copy, copy);
  EXPECT_EQ(elements(copy), (std::vector<dummy_atom*>{a, c, a, c}));
  dummy_atom_list_clear(copy);
  // clear empties the list but keeps its storage of 16.
  EXPECT_TRUE(dummy_atom_list_is_empty(copy));
  EXPECT_EQ(copy.capacity, 16);
}

TEST(DummyAtomList, RandomAtomIsUniformAndRefusesEmpty) {
  Atoms atoms;
  dummy_atom_list list;
  dummy_atom_list_init(list);
  dummy_atom_list_append(list, atoms.make());
  init_random_seed(7);
  // With one atom every draw returns it. With five atoms, 5000 draws must give each about 1000
  // hits, within 150, and an empty list stops with an error.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(dummy_atom_list_random_atom(list), list.storage[0]);
  for (int i = 0; i < 4; ++i) dummy_atom_list_append(list, atoms.make());
  std::map<dummy_atom*, int> hits;
  for (int i = 0; i < 5000; ++i) ++hits[dummy_atom_list_random_atom(list)];
  ASSERT_EQ(hits.size(), 5u);
  for (auto& [atom, count] : hits) EXPECT_NEAR(count, 1000, 150);
  dummy_atom_list empty;
  dummy_atom_list_init(empty);
  EXPECT_EQ(error_of_stop([&] { dummy_atom_list_random_atom(empty); }),
            " internal error: dummy_atom_list_random_atom: no such atom\n");
}

TEST(LinkedList, FirstInFirstOut) {
  linked_list<int> list;
  list_init(list);
  for (int v : {1, 2, 3}) list_append(list, v);
  // prepend puts 0 before the appended 1, 2, 3; appending other to itself then repeats all four
  // values once.
  list_prepend(list, 0);
  linked_list<int> other;
  list_init(other);
  list_assign(other, list);
  list_append_list(other, other);
  std::vector<int> values;
  list_to_array(other, values);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(list_size(list), 4);
  std::vector<int> taken;
  while (!list_is_empty(list)) {
    taken.push_back(list_first(list));
    list_remove_first(list);
  }
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3}));
  // Removing the last element resets both head and tail to null, so the list can be appended to
  // again.
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  list_append(list, 9);  // usable again after emptying
  EXPECT_EQ(list_first(list), 9);
  list_remove_first(list);
  // Reading or removing the first element of an empty list stops with an internal error instead of
  // returning.
  EXPECT_EQ(error_of_stop([&] { list_first(list); }),
            " internal error: list implementation: attempt to read first element of empty list\n");
  EXPECT_EQ(error_of_stop([&] { list_remove_first(list); }),
            " internal error: list implementation: attempt to remove first element of empty list\n");
  list_delete(other);
  EXPECT_EQ(list_size(other), 0);
}
