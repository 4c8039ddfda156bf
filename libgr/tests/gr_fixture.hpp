// A fresh terminal frame sized by STAPRO for every test, helpers to look at the display list of
// the active graphics window, and a fixed clock for the date stamp.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "frame.hpp"
#include "winlayer.hpp"

// A local clock that always reads 12-Dec-2026 18:00:00, for the date stamp.
inline std::tm test_clock() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 12;
  t.tm_hour = 18;
  return t;
}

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
