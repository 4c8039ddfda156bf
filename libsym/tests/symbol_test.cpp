// Symmetry symbols: the orders of valid symbols, the two-digit orders, the rules for the digit 0
// and the refusal of everything else with its warning line (or, where the symbol is checked only,
// without one).
#include <gtest/gtest.h>

#include <tuple>

#include "../../libtext/tests/capture.hpp"
#include "symbol.hpp"

namespace {

struct Parsed {
  const char* symbol;
  int nfold, ndih, ntot;
};

TEST(Symind, ValidSymbolsGiveTheirOrders) {
  const Parsed cases[] = {
      {"P5  ", 5, 1, 5},   {"P52 ", 5, 2, 10},  {"P12 ", 12, 1, 12}, {"P102", 10, 2, 20}, {"P122", 12, 2, 24},
      {"P222", 2, 2, 4},   {"P22 ", 2, 2, 4},   {"P2  ", 2, 1, 2},   {"P19 ", 19, 1, 19}, {"P10 ", 10, 1, 10},
      {"P112", 11, 2, 22}, {"p62 ", 6, 2, 12},  {"P1  ", 1, 1, 1},   {"p1  ", 1, 1, 1},
  };
  CaptureOutput out;
  for (const Parsed& c : cases) {
    std::string sym = c.symbol;
    int nfold = 0, ndih = 0, ntot = 0;
    SYMIND(sym, nfold, ndih, ntot);
    EXPECT_EQ(sym, c.symbol);
    EXPECT_EQ(nfold, c.nfold) << c.symbol;
    EXPECT_EQ(ndih, c.ndih) << c.symbol;
    EXPECT_EQ(ntot, c.ntot) << c.symbol;
    // The parse that neither replaces nor warns gives the same orders, the symbol without its blanks too.
    int f = 0, d = 0, t = 0;
    EXPECT_TRUE(symmetry_orders(c.symbol, f, d, t)) << c.symbol;
    EXPECT_TRUE(symmetry_orders(std::string(c.symbol).substr(0, std::string(c.symbol).find(' ')), f, d, t));
    EXPECT_EQ(std::make_tuple(f, d, t), std::make_tuple(c.nfold, c.ndih, c.ntot)) << c.symbol;
  }
  EXPECT_EQ(out.take(), "");
}

TEST(Symind, InvalidSymbolsBecomeP1WithAWarning) {
  // Too many copies, a 0 outside P10 and P102, a second digit that is not 2, the special groups,
  // blanks inside, signs, real syntax, another letter, P alone.
  const char* cases[] = {"P132", "P20 ", "P21 ", "P23 ", "PICO", "P432", "P2 2", "P-2 ", "P+2 ", "P1E1",
                         "Q5  ", "P   ", "    ", "P0  ", "P012", "P202", "P32x", "P142"};
  CaptureOutput out;
  for (const char* c : cases) {
    std::string sym = c;
    int nfold = 0, ndih = 0, ntot = 0;
    SYMIND(sym, nfold, ndih, ntot);
    EXPECT_EQ(sym, "P1  ") << c;
    EXPECT_EQ(nfold, 1) << c;
    EXPECT_EQ(ndih, 1) << c;
    EXPECT_EQ(ntot, 1) << c;
    EXPECT_EQ(out.take(), "  --W: Symmetry symbol is not valid, P1 assumed\n") << c;
    int f = 0, d = 0, t = 0;
    EXPECT_FALSE(symmetry_orders(c, f, d, t)) << c;
    EXPECT_EQ(std::make_tuple(f, d, t), std::make_tuple(1, 1, 1)) << c;
  }
  // Nothing beyond the four characters: a longer text is no symbol, where SYMIND reads four.
  int f = 0, d = 0, t = 0;
  for (const char* longer : {"P2222", "P432X", "P2  x"}) EXPECT_FALSE(symmetry_orders(longer, f, d, t)) << longer;
  EXPECT_EQ(out.take(), "");
}

}  // namespace
