// A fresh terminal frame sized by STAPRO for every test, and helpers to look at the display list
// of the active graphics window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "frame.hpp"
#include "winlayer.hpp"

class Plotting : public ::testing::Test {
 protected:
  void SetUp() override {
    win::reset_screen();
    STAPRO();
  }
  void TearDown() override { win::reset_screen(); }

  static const std::vector<win::Item>& items() { return win::active_graphics()->items; }
  static std::vector<win::Item> of_shape(win::Shape shape) {
    std::vector<win::Item> out;
    for (const win::Item& it : items())
      if (it.shape == shape) out.push_back(it);
    return out;
  }
};
