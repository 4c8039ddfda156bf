// Rules of the dialogue answers, the curves and the subunits: the project identificator, the
// symmetry answers, the angular units, the fitting range, the weights, the PDB name of an Alms
// title, the grid check, the order used and the centred, lettered atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "../../libscat/tests/console.hpp"
#include "answers.hpp"
#include "curves.hpp"
#include "subunits.hpp"
#include "text.hpp"

using namespace korvel;

// Per the cases, at most six characters of the name before the extension are kept
// ("refinement.log" gives "refine"), and trailing blanks are dropped ("abcde.log  " gives
// "abcde"); "a.lg", "ab" and "" all give an empty identificator.
TEST(ProjectIdentificator, TakesAtMostSixCharactersBeforeTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc.log", "abc"}, {"refinement.log", "refine"}, {"a.lg", ""}, {"ab", ""}, {"", ""}, {"abcde.log  ", "abcde"}};
  for (const auto& [log, id] : cases) EXPECT_EQ(project_identificator(log), id) << log;
}

TEST(SymmetryAnswer, SpecialGroupsAndSymind) {
  struct Case {
    const char* answer;
    const char* symbol;
    int nfold, ndih, ntot;
  };
  // Pn2 gives nfold n, ndih 2 and ntot 2n (P52 gives 5, 2, 10 and P122 gives 12, 2, 24), Pn gives
  // ntot n, and PICO gives 60; P132 would need 26 positions, so it falls to P1.
  const Case cases[] = {{"pico", "PICO", 5, 2, 60}, {"P23", "P23", 2, 2, 12}, {"p432", "P432", 4, 2, 24},
                        {"P1", "P1", 1, 1, 1},      {"p3", "P3", 3, 1, 3},      {"P52", "P52", 5, 2, 10},
                        {"P122", "P122", 12, 2, 24}, {"P19", "P19", 19, 1, 19},  {"", "P1", 1, 1, 1},
                        // Symbols that are no point group of at most 24 positions become P1.
                        {"P132", "P1", 1, 1, 1},     {"P20", "P1", 1, 1, 1},     {"Q2", "P1", 1, 1, 1},
                        {"P0", "P1", 1, 1, 1},       {"'p2'", "P1", 1, 1, 1}};
  for (const Case& c : cases) {
    const Symmetry s = symmetry_of_answer(c.answer);
    EXPECT_EQ(s.symbol, c.symbol) << c.answer;
    EXPECT_EQ(s.nfold, c.nfold) << c.answer;
    EXPECT_EQ(s.ndih, c.ndih) << c.answer;
    EXPECT_EQ(s.ntot, c.ntot) << c.answer;
  }
}

// The symbol is read without the blanks and tabs around it, in either case. One that is no point
// group of korvel6 is refused with the valid forms (from a pipe the run stops, naming it), never
// taken as P1.
TEST(SymmetryAnswer, AskedOnTheConsole) {
  const std::pair<const char*, const char*> taken[] = {
      {"p52 ! five-fold dihedral\n", "P52"}, {" \tP2\t\n", "P2"}, {"pico\n", "PICO"}, {"P222\n", "P222"}, {"\n", "P1"}};
  for (const auto& [typed, symbol] : taken) {
    Console console(typed);
    EXPECT_EQ(ask_symmetry().symbol, symbol) << typed;
    // Each prompt shows P1 as the default, whatever symbol is then typed.
    EXPECT_NE(console.take().find(" Symmetry: P1...19 or Pn2 (n=1,..,12) ... <           P1 >: "), std::string::npos);
  }
  // 26 positions, a second digit that is not 2, a blank inside, another letter, five characters.
  for (const char* refused : {"P132", "P2x", "P 2", "Q5", "P2222", "P1 1"}) {
    // The second line, P1, would be taken if the refused answer were asked again; from a pipe the
    // expected Stop means it is never read.
    Console console(std::string(refused) + "\nP1\n");
    std::string stop;
    // If no rt::Stop is thrown, stop stays empty and the comparison below fails.
    try {
      ask_symmetry();
    } catch (const rt::Stop& s) {
      stop = s.text();
    }
    EXPECT_EQ(stop, rt::refused_answer_line(refused, "Symmetry: P1...19 or Pn2 (n=1,..,12)"));
    EXPECT_NE(console.take().find(">:  Please answer by P1 to P19, Pn2 (n = 2 to 12), P222, P23, P432, PICO, or CR for "
                                  "default: \"" + std::string(refused) + "\"\n"),
              std::string::npos)
        << refused;
  }
}

// With no input at all, the default P1 is returned.
TEST(SymmetryAnswer, EndOfInputKeepsTheDefault) {
  Console console("");
  EXPECT_EQ(ask_symmetry().symbol, "P1");
}

TEST(AngularUnits, FactorsOfTheFourCodes) {
  // Only codes 2 to 4 change s: code 3 multiplies by 6.2831852, code 4 by a tenth of that, and 1,
  // 5, 0 and -3 keep 1.0.
  const std::pair<int, double> cases[] = {{1, 1.0}, {2, 0.1}, {3, 6.2831852}, {4, 0.62831852}, {5, 1.0}, {0, 1.0}, {-3, 1.0}};
  for (const auto& [code, factor] : cases) {
    Curve c;
    c.angular_units = code;
    c.s = {0.1, 0.2};
    EXPECT_EQ(apply_angular_units(c), factor);
    EXPECT_EQ(c.s[0], 0.1 * factor) << code;
  }
  Curve c;
  c.angular_units = 3;
  c.s = {0.1};
  apply_angular_units(c);
  // 0.1 x 6.2831852 need not round to the literal 0.62831852, hence the nearness check.
  EXPECT_DOUBLE_EQ(c.s[0], 0.62831852);
}

TEST(FittingRange, KeepsThePointsBelowTheFraction) {
  Curve c;
  // s runs from 0.007 to 0.397 in steps of 0.01.
  for (int j = 1; j <= 40; ++j) c.s.push_back(0.01 * j - 0.003);  // last s 0.397
  c.n = 40;
  struct Case {
    double f;
    int points;
  };
  // 0.5 x 0.397 = 0.1985: s = 0.197 is the last point below it.
  const Case cases[] = {{1.0, 40}, {1.5, 40}, {0.5, 20}, {0.999, 39}, {0.01, 0}, {0.0, 0}, {-1.0, 0}};
  // With f = 0.999 the limit is 0.3966, so 0.387 is the last point kept and 39 remain; with f =
  // 0.01 the limit 0.00397 lies below the first s, so none are kept, as with f = 0 or f < 0.
  for (const Case& k : cases) EXPECT_EQ(fitting_range_points(c, k.f), k.points) << k.f;
}

TEST(Weights, InverseSquaredErrorsAboveTheFloor) {
  Curve c;
  c.n = 3;
  // Only the first n = 3 errors are used, so the fourth gets no weight.
  c.sigma = {0.5, 0.0, 1e-20, 7.0};
  set_weights(c, 1e-18);
  ASSERT_EQ(c.weight.size(), 3u);
  EXPECT_EQ(c.weight[0], 4.0);
  // A zero or tiny error takes the floor in place of its square: the weight is 1/1e-18, not
  // 1/(1e-18)^2.
  EXPECT_EQ(c.weight[1], 1.0 / 1e-18);
  EXPECT_EQ(c.weight[2], 1.0 / 1e-18);
}

TEST(PdbName, FromTheAlmsTitle) {
  // Only the last dot of the file name starts an extension ("a.b.c" gives "a.b.pdb"); a dot in a
  // folder name does not ("../d.v2/lyso" gives "../d.v2/lyso.pdb").
  const std::pair<const char*, const char*> cases[] = {
      {"lyso.pdb", "lyso.pdb"},
      {"lyso.abc", "lyso.pdb"},
      {"b.v2.pdb", "b.v2.pdb"},
      {"a.b.c", "a.b.pdb"},
      {"b", "b.pdb"},
      {"b.", "b.pdb"},
      {"./x.pdb", "./x.pdb"},
      {"../d.v2/lyso.ent", "../d.v2/lyso.pdb"},
      {"../d.v2/lyso", "../d.v2/lyso.pdb"},
      {"a_long_folder_name/molecule.x", "a_long_folder_name/molecule.pdb"},
      {"title_of_thirty_characters_ab", "title_of_thirty_characters_ab.pdb"},
      {"lyso.pdb   ", "lyso.pdb"},
  };
  for (const auto& [title, name] : cases) {
    const auto n = pdb_name_from_title(title);
    ASSERT_TRUE(n.has_value()) << title;
    EXPECT_EQ(*n, name);
  }
  // A blank title, or one ending in either separator, names no file.
  for (const char* none : {"", "   ", "models/", "models\\"})
    EXPECT_EQ(pdb_name_from_title(none), std::nullopt) << none;
}

TEST(Grid, ComparedExactly) {
  const std::vector<double> first{0.0, 0.01, 0.02};
  EXPECT_EQ(compare_grid(first, {0.0, 0.01, 0.02}), GridMatch::same);
  EXPECT_EQ(compare_grid(first, {0.0, 0.01}), GridMatch::different_count);
  // A last value one representable double above 0.02 already counts as different axes.
  EXPECT_EQ(compare_grid(first, {0.0, 0.01, std::nextafter(0.02, 1.0)}), GridMatch::different_axes);
}

TEST(UsedOrder, CappedAtFourteenAndAtTheFirstSubunits) {
  struct Case {
    int loaded, first, lm;
    bool reduced, capped;
  };
  // Per the cases, lm is the least of loaded, 14 and first, where first = -1 means no first
  // subunits; reduced_to_used is set when loaded exceeds 14, and capped_at_first when first is
  // below both.
  const Case cases[] = {{14, -1, 14, false, false}, {18, -1, 14, true, false}, {10, -1, 10, false, false},
                        {18, 14, 14, true, false},  {12, 10, 10, false, true}, {8, 10, 8, false, false},
                        {16, 10, 10, true, true},   {3, 0, 0, false, true}};
  for (const Case& c : cases) {
    const UsedOrder u = used_order(c.loaded, c.first);
    EXPECT_EQ(u.lm, c.lm) << c.loaded << " " << c.first;
    EXPECT_EQ(u.reduced_to_used, c.reduced) << c.loaded << " " << c.first;
    EXPECT_EQ(u.capped_at_first, c.capped) << c.loaded << " " << c.first;
  }
}

TEST(Atoms, CentredAndLettered) {
  Subunit s;
  s.natoms = 2;
  s.xyz = {1.0, 2.0, 3.0, 3.0, 4.0, 5.0};
  s.old_centre = {2.0, 3.0, 4.0};
  s.atom_names = {"  CA  ALA A   1 ", "  CA  GLY     2"};
  // Each coordinate loses old_centre: (1,2,3) - (2,3,4) = (-1,-1,-1).
  centre_atoms(s, 3);
  EXPECT_EQ(s.xyz, (std::vector<double>{-1.0, -1.0, -1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(s.atom_names[0], "  CA  ALA C   1 ");
  // The 15-character name is padded to 16, and with 3 the chain column (the eleventh character)
  // becomes C, as in the first name.
  EXPECT_EQ(s.atom_names[1], "  CA  GLY C   2 ");
}
