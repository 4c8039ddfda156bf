// Test helper: atoms made one by one and released together when the pool goes out of scope.
#pragma once

#include <vector>

#include "dummy_atom.hpp"

namespace veskan {

struct Atoms {
  std::vector<dummy_atom*> all;
  dummy_atom* make(double x = 0, double y = 0, double z = 0, double r = 1) {
    dummy_atom* a = nullptr;
    dummy_atom_new(a, x, y, z, r);
    all.push_back(a);
    return a;
  }
  ~Atoms() {
    for (dummy_atom*& a : all) dummy_atom_delete(a);
  }
};

}  // namespace veskan
