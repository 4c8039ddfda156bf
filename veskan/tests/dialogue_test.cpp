// Dialogue: prompt layout, answer cleaning, strict number and word readers, the general and
// interactive questions driven by scripted answers, data defaults and presets.
#include "dialogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "terminal.hpp"
#include "units.hpp"

namespace {

// Feeds standard input from a script and captures standard output for one test.
struct Console {
  // Holds the whole script; each line of it, ended by "\n", answers one question once rt reads
  // from this stream.
  std::istringstream in;
  std::ostringstream out;
  // rt reads and writes through these two streams while the Console lives. The destructor hands
  // nullptr back for both, so Consoles must not overlap: destroying one ends the redirection even
  // if another still exists.
  explicit Console(const std::string& script) : in(script) {
    rt::set_standard_input(&in);
    rt::set_standard_output(&out);
  }
  ~Console() {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
  }
  // How many prompts (": " at the end of a question) were shown.
  int prompts() const {
    int n = 0;
    // Each search starts one past the last match, so every " : " is counted, including one inside
    // a question's own text.
    for (std::size_t at = out.str().find(" : "); at != std::string::npos; at = out.str().find(" : ", at + 1)) ++n;
    return n;
  }
};

// Drops trailing blanks only; leading blanks and tabs stay. An all-blank string gives "". Answers
// live in fixed-width buffers padded with blanks, so this recovers the typed text.
std::string trimmed(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Returns the status of the rt::Stop that f throws, or -1 when f returns normally, so a test
// expecting 2 fails visibly. Any other exception passes through.
int stop_status(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Stop& s) {
    return s.status;
  }
  return -1;
}

// Worked widths: 20 characters, a blank and 49 dots fill columns 1 to 70, then " : " puts the
// colon at index 71. A 68-character question still fits " ." before the " : ". Questions of 69 or
// 70 characters get no dots, so their colon comes earlier.
TEST(PrintPrompt, DotLeaderEndsTheLastLineAtColumn72) {
  struct Case {
    std::string question, shown;
  } cases[] = {
      {std::string(20, 'q'), std::string(20, 'q') + " " + std::string(49, '.') + " : "},
      {std::string(68, 'q'), std::string(68, 'q') + " . : "},
      {std::string(69, 'q'), std::string(69, 'q') + " : "},
      {std::string(70, 'q'), std::string(70, 'q') + " : "},
      {"", " " + std::string(69, '.') + " : "},
      // One word longer than the width stays on one line, without dots.
      {std::string(75, 'w'), std::string(75, 'w') + " : "},
  };
  // A fresh Console for each case, so the output holds exactly one prompt.
  for (const auto& c : cases) {
    Console console("");
    veskan::print_prompt(c.question);
    EXPECT_EQ(console.out.str(), c.shown) << c.question.size();
  }
  // Even with trailing blanks in the question, the dot leader still ends so that the colon sits at
  // index 71, the 72nd column.
  Console console("");
  veskan::print_prompt("Angular unit?   ");
  EXPECT_EQ(console.out.str().find(':'), 71u);
}

TEST(PrintPrompt, LongQuestionBreaksAtTheLastBlankWithinTheWidth) {
  const std::string q =
      "Maximum number of successes per temperature step before temperature is decreased? [1-?] (default: 20000)";
  Console console("");
  veskan::print_prompt(q);
  std::vector<std::string> lines;
  std::istringstream shown(console.out.str());
  // Splits the screen at its line ends so each broken line can be checked on its own.
  for (std::string line; std::getline(shown, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // The first 70 characters end with "is"; the break is after the blank before it.
  EXPECT_EQ(lines[0], "Maximum number of successes per temperature step before temperature ");
  // Worked: the second line's text is 36 characters, so a blank and 70 - 36 - 1 = 33 dots bring it
  // to 70 before the " : ".
  EXPECT_EQ(lines[1], "is decreased? [1-?] (default: 20000) " + std::string(70 - 36 - 1, '.') + " : ");
  EXPECT_EQ(lines[1].rfind(':'), 71u);

  // Three lines: every broken line holds at most 70 characters.
  std::string longer;
  // "word0 " to "word9 " are 6 characters each and "word10 " to "word29 " are 7, giving 200
  // characters in all, which needs three lines of at most 70.
  for (int i = 0; i < 30; ++i) longer += "word" + std::to_string(i) + " ";
  Console again("");
  veskan::print_prompt(longer);
  std::istringstream shown2(again.out.str());
  int count = 0;
  // The bound is 74, not 70, because the last line also carries the " : " after its 70 columns.
  for (std::string line; std::getline(shown2, line); ++count) EXPECT_LE(line.size(), 74u) << line;
  EXPECT_EQ(count, 3);
}

// The buffer starts as 255 'z's. Since its size stays 255 and trimmed() finds only the answer,
// read_answer must overwrite the rest with blanks. The first '!' or '#' ends the answer ("a!b#c"
// gives "a"). A lone "\r", blanks, or only a comment count as empty and take the default.
TEST(ReadAnswer, CommentsTabsAndDefaults) {
  struct Case {
    std::string line;
    const char* default_text;
    std::string answer;
  } cases[] = {
      {"y # a comment", nullptr, "y"},
      {"\tnm", nullptr, "nm"},
      {"0.5 ! the proportion", nullptr, "0.5"},
      {"a!b#c", nullptr, "a"},
      {"", "veskan", "veskan"},
      {"   ", "veskan", "veskan"},
      {"# only a comment", "slow", "slow"},
      {"!", "slow", "slow"},
      {"  out  ", "veskan", "out"},
      {"   ", nullptr, ""},
      {"\r", "x", "x"},
  };
  for (const auto& c : cases) {
    // The "\n" makes each case one complete input line.
    Console console(c.line + "\n");
    std::string answer(255, 'z');
    if (c.default_text)
      veskan::read_answer(answer, std::string_view(c.default_text));
    else
      veskan::read_answer(answer);
    EXPECT_EQ(answer.size(), 255u);
    EXPECT_EQ(trimmed(answer), c.answer) << "line [" << c.line << "]";
  }
  // A 300-character line keeps only its first 255 characters, the buffer's size.
  Console console(std::string(300, 'x') + "\n");
  std::string answer(255, ' ');
  veskan::read_answer(answer);
  EXPECT_EQ(answer, std::string(255, 'x'));
}

// The empty script makes the very first read meet the end of input.
TEST(ReadAnswer, EndOfInputStopsWithStatus2NamingTheQuestion) {
  Console console("");
  std::string answer(255, ' ');
  EXPECT_EQ(stop_status([&] { veskan::read_answer(answer, std::string_view("x")); }), 2);
  // The question as its refusal names it: without its default.
  struct Case {
    std::function<void()> ask;
    std::string named;
  } cases[] = {
      {[&] { veskan::ask_with_default(answer, "Output file prefix?", "veskan"); }, "Output file prefix?"},
      {[&] { veskan::ask_choice(answer, "Angular unit?", "[a]ngstrom, [n]anometer  ", "unknown"); },
       "Angular unit? Select one of: [a]ngstrom, [n]anometer"},
      {[&] { veskan::ask_text(answer, "PRAX output file?"); }, "PRAX output file?"},
  };
  // All cases share the same exhausted Console, so each question meets the end of input at once.
  for (const auto& c : cases) {
    std::string text;
    // text stays empty when nothing is thrown, so a missing Stop fails the comparison below.
    try {
      c.ask();
    } catch (const rt::Stop& stop) {
      EXPECT_EQ(stop.status, 2);
      text = stop.text();
    }
    EXPECT_EQ(text, " End of input at the question: " + c.named);
  }
}

// Guards: standard input that fails to read (not its end) stopped with the end of input's status,
// then without the system's reason; its line named no question.
TEST(ReadAnswer, ReadErrorStopsWithStatus1AndItsLine) {
  // Every read attempt calls underflow, which throws instead of reporting end of file. This stands
  // in for a failing read, as opposed to an input that has simply ended.
  struct failing_buffer : std::streambuf {
    int_type underflow() override { throw std::ios_base::failure("read failed"); }
  } buffer;
  std::istream failing(&buffer);
  Console console("");
  // Set after the Console so this stream, not the empty script, is read. The Console destructor
  // still resets the input at the end of the test.
  rt::set_standard_input(&failing);
  std::string answer(255, ' ');
  std::string text;
  try {
    veskan::ask_with_default(answer, "Output file prefix?", "veskan");
  } catch (const rt::Stop& stop) {
    EXPECT_EQ(stop.status, 1);
    text = stop.text();
  }
  // A failed read ends with status 1, not the end of input's 2. Its text names the question, then
  // adds the system's description of the error after a colon.
  EXPECT_EQ(text, " Read error on standard input at the question: Output file prefix?: Input/output error");
}

// 'D' is accepted as an exponent letter, as in "1.0D2" = 100. Magnitudes are bounded on both
// sides: 9.99e98 and -1e-100 pass, while 1e99 and 1e-101 are refused. An exact zero passes
// whatever its exponent, as "00.000e-999" shows.
TEST(ParseNumbers, WholeTokenIsReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } reals[] = {
      {"0.000012345", true, 0.000012345}, {"  1.5  ", true, 1.5},  {"1e-3", true, 0.001},
      {"1.0D2", true, 100.0},             {"-.25", true, -0.25},   {"7.", true, 7.0},
      {"+3", true, 3.0},                  {"12345678901.5", true, 12345678901.5},
      {"abc", false, 0},                  {"", false, 0},          {".", false, 0},
      {"1.5x", false, 0},                 {"1 2", false, 0},       {"1e", false, 0},
      {"nan", false, 0},                  {"inf", false, 0},       {"1e999", false, 0},
      {"0x10", false, 0},                 {"1..2", false, 0},
      // What the log's G12.3 field shows as it is, and a number that underflows to zero.
      {"9.99e98", true, 9.99e98},         {"-1e-100", true, -1e-100}, {"0e0", true, 0.0},
      {"1e99", false, 0},                 {"-1e200", false, 0},    {"1e-101", false, 0},
      {"5e-324", false, 0},               {"1e-400", false, 0},    {"00.000e-999", true, 0.0},
  };
  // value starts at -99 so each refusal is shown to leave the target unchanged.
  for (const auto& c : reals) {
    double value = -99.0;
    EXPECT_EQ(veskan::parse_real(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99.0) << c.text;
  }
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  } ints[] = {
      {"42", true, 42},          {" -7 ", true, -7},           {"+5", true, 5},
      {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"12345678901", false, 0},
      {"", false, 0},            {"-", false, 0},              {"3 4", false, 0},
      // A whole number may be written as a real; a number with a fraction is refused.
      {"3", true, 3},            {"3.", true, 3},              {"3.0", true, 3},
      {"+3", true, 3},           {"03", true, 3},              {"3e0", true, 3},
      {"1e3", true, 1000},       {"-2.0", true, -2},           {"2147483647.0", true, 2147483647},
      {"2.5", false, 0},         {"1.9", false, 0},            {"1e-400", false, 0},
      {"2147483648.0", false, 0}, {"1e10", false, 0},
  };
  // An integer may come in real form, such as "1e3" = 1000 or "3." = 3. Anything with a fraction,
  // or beyond 2147483647, is refused, and so is "1e-400".
  for (const auto& c : ints) {
    int value = -99;
    EXPECT_EQ(veskan::parse_integer(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
  }
  // The reasons: the question's rule, or what is wrong whatever the bounds.
  struct Reason {
    const char* text;
    std::optional<int> upper;
    std::string fault;
  } reasons[] = {
      {"2.5", std::nullopt, "not a whole number"},
      {"2.5", 50, "not a whole number"},
      {"0", std::nullopt, "rule"},
      {"x", std::nullopt, "rule"},
      {"2147483648", std::nullopt, "too large for a whole number (at most 2147483647)"},
      {"3e10", std::nullopt, "too large for a whole number (at most 2147483647)"},
      {"3e10", 50, "rule"},
  };
  for (const auto& r : reasons) {
    int value = -99;
    // The lower bound is 1 in every case; value must stay at -99 whatever the fault.
    EXPECT_EQ(veskan::integer_fault(r.text, value, 1, r.upper, "rule"), r.fault) << r.text;
    EXPECT_EQ(value, -99) << r.text;
  }
  // Above the reals' range with no upper bound, the fault is veskan::log_range_rule. Below the
  // lower bound of 0.0, it is the given rule.
  double weight = -99.0;
  EXPECT_EQ(veskan::real_fault("1e200", weight, 0.0, std::nullopt, "rule"), veskan::log_range_rule);
  EXPECT_EQ(veskan::real_fault("-1e200", weight, 0.0, std::nullopt, "rule"), "rule");
  EXPECT_EQ(weight, -99.0);
}

// Guards: a refused number was stored in its setting, and a refused word set the invalid code.
TEST(ParseNumbers, RefusedAnswersLeaveTheirTargets) {
  // The third argument is the lower bound and the fourth the optional upper bound. Both are
  // inclusive, as "3" with lower 3 and "50" with upper 50 show.
  int knots = 20;
  EXPECT_FALSE(veskan::parse_integer("0", knots, 3));
  EXPECT_EQ(knots, 20);
  EXPECT_TRUE(veskan::parse_integer("3", knots, 3));
  EXPECT_EQ(knots, 3);
  EXPECT_FALSE(veskan::parse_integer("51", knots, 1, 50));
  EXPECT_EQ(knots, 3);
  EXPECT_TRUE(veskan::parse_integer("50", knots, 1, 50));
  double factor = 0.5;
  // An upper bound just under 1.0 refuses "1.0" itself. The lower bound 0.0 still admits "0.0".
  EXPECT_FALSE(veskan::parse_real("1.0", factor, 0.0, 0.9999999999999998));
  EXPECT_EQ(factor, 0.5);
  // A tiny negative number is still refused against the lower bound 0.0, and factor keeps 0.5.
  EXPECT_FALSE(veskan::parse_real("-1e-300", factor, 0.0));
  EXPECT_EQ(factor, 0.5);
  EXPECT_TRUE(veskan::parse_real("0.0", factor, 0.0, 0.9999999999999998));
  EXPECT_EQ(factor, 0.0);
  veskan::angular_unit unit = veskan::angular_unit_angstrom;
  veskan::annealing_mode mode = veskan::annealing_mode_slow;
  veskan::symmetry_code symmetry = veskan::symmetry_p1;
  veskan::anisometry_code anisometry = veskan::anisometry_oblate;
  veskan::weighting_function weighting = veskan::weighting_log;
  // An unknown word makes each parse_ function return false.
  EXPECT_FALSE(veskan::parse_unit("parsec", unit));
  EXPECT_FALSE(veskan::parse_mode("quick", mode));
  EXPECT_FALSE(veskan::parse_symmetry("p20", symmetry));
  EXPECT_FALSE(veskan::parse_anisometry("round", anisometry));
  EXPECT_FALSE(veskan::parse_weighting("cubic", weighting));
  // All five targets keep the values set above, as the guard comment requires.
  EXPECT_EQ(unit, veskan::angular_unit_angstrom);
  EXPECT_EQ(mode, veskan::annealing_mode_slow);
  EXPECT_EQ(symmetry, veskan::symmetry_p1);
  EXPECT_EQ(anisometry, veskan::anisometry_oblate);
  EXPECT_EQ(weighting, veskan::weighting_log);
}

// The prefix buffer is 20 wide and starts as "earlier". An accepted prefix replaces it, padded to
// 20; a refused one leaves "earlier". Only a final "." or ".." names a folder, so "a." and "..."
// pass. Trailing blanks are dropped before checking, so "./.. " is a folder. A tab is allowed, but
// other control characters such as 0x01, ESC and DEL are refused.
TEST(ParsePrefix, EveryPrefixThatWouldNameHiddenFilesIsRefused) {
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"out", ""},          {"sub/out", ""},    {".x", ""},    {"a.", ""},     {"...", ""},
      {"", "is empty"},     {"   ", "is empty"}, {"sub/", "ends in a folder separator"},
      {"/", "ends in a folder separator"},     {".", "names a folder"},       {"..", "names a folder"},
      {"sub/.", "names a folder"},             {"../..", "names a folder"},   {"./.. ", "names a folder"},
      {"m\x01x", "holds a control character"}, {"\x1b[2Jm", "holds a control character"},
      {"m\x7f", "holds a control character"},  {"m\tx", ""},
  };
  for (const auto& c : cases) {
    std::string prefix = "earlier" + std::string(13, ' ');
    EXPECT_EQ(veskan::prefix_fault(c.text), c.fault) << c.text;
    EXPECT_EQ(veskan::parse_prefix(c.text, prefix), std::string(c.fault).empty()) << c.text;
    EXPECT_EQ(trimmed(prefix), std::string(c.fault).empty() ? trimmed(c.text) : "earlier") << c.text;
    EXPECT_EQ(prefix.size(), 20u);
  }
}

// Leading prefixes of yes, true, no and false are accepted in any case ("ye", "t"), and trailing
// blanks are allowed. A leading blank, an empty word or "1" is refused.
TEST(ParseWords, YesNoAndEnumerations) {
  struct Case {
    const char* text;
    bool ok, flag;
  } cases[] = {{"y", true, true},   {"YES", true, true}, {"ye", true, true},  {"t", true, true},
               {"True  ", true, true}, {"n", true, false}, {"No", true, false}, {"false", true, false},
               {"F", true, false}, {"", false, false},  {"yess", false, false}, {" y", false, false},
               {"1", false, false}};
  for (const auto& c : cases) {
    // flag starts as the opposite of the expected value, so an accepted word must set it and a
    // refused one must leave it.
    bool flag = !c.flag;
    EXPECT_EQ(veskan::parse_logical(c.text, flag), c.ok) << c.text;
    EXPECT_EQ(flag, c.ok ? c.flag : !c.flag) << c.text;
  }
  // A case-insensitive code such as "P222" maps to the same symmetry as "p22". A single letter "E"
  // selects emphasised Porod weighting.
  veskan::angular_unit unit = 0;
  EXPECT_TRUE(veskan::parse_unit("nm", unit));
  EXPECT_EQ(unit, veskan::angular_unit_nanometer);
  EXPECT_FALSE(veskan::parse_unit("", unit));
  veskan::symmetry_code symmetry = 0;
  EXPECT_TRUE(veskan::parse_symmetry("P222", symmetry));
  EXPECT_EQ(symmetry, veskan::symmetry_from_string("p22"));
  veskan::weighting_function weighting = 0;
  EXPECT_TRUE(veskan::parse_weighting("E", weighting));
  EXPECT_EQ(weighting, veskan::weighting_emphasised_porod);
}

TEST(Presets, RadiusAndFastSlowSettings) {
  // (4/3 pi 50^3 / 2000 * 0.74 * 3/(4 pi))^(1/3) = (11562.5 * 0.74 / 2000... ) = 3.589 -> 3.6
  EXPECT_DOUBLE_EQ(veskan::default_radius(100.0, 2000), 3.6);
  // Worked: 50^3 * 0.74 / 10000 = 9.25, and its cube root 2.099 gives 2.1. For a diameter of 10
  // the result, about 0.21, and for 0 the result rise to 1.0, the smallest radius returned.
  EXPECT_DOUBLE_EQ(veskan::default_radius(100.0, 10000), 2.1);
  EXPECT_DOUBLE_EQ(veskan::default_radius(10.0, 10000), 1.0);
  EXPECT_DOUBLE_EQ(veskan::default_radius(0.0, 2000), 1.0);

  // The radii 3.6 and 2.1 equal default_radius for a diameter of 100 with 2000 and 10000. The
  // temperature factors are 0.9 and 0.95 held as float and then widened to double.
  veskan::annealing_settings fast, slow;
  fast.max_diameter = slow.max_diameter = 100.0;
  veskan::veskan_application_configure_fast(fast);
  veskan::veskan_application_configure_slow(slow);
  EXPECT_EQ(fast.radius, 3.6);
  EXPECT_EQ(slow.radius, 2.1);
  EXPECT_EQ(fast.max_order, 15);
  EXPECT_EQ(slow.max_order, 20);
  EXPECT_EQ(fast.max_steps, 200);
  EXPECT_EQ(slow.max_steps, 400);
  EXPECT_EQ(fast.max_iterations, 20000);
  EXPECT_EQ(slow.max_iterations, 100000);
  EXPECT_EQ(fast.min_successes, 20);
  EXPECT_EQ(slow.min_successes, 50);
  EXPECT_EQ(fast.max_successes, 2000);
  EXPECT_EQ(slow.max_successes, 10000);
  EXPECT_EQ(fast.temperature_factor, 0.8999999761581421);
  EXPECT_EQ(slow.temperature_factor, 0.949999988079071);
  EXPECT_EQ(fast.weighting, veskan::weighting_emphasised_porod);
  EXPECT_EQ(slow.weighting, veskan::weighting_emphasised_porod);
}

// s_min and s_max are the smallest and largest s, skipping NaN. Channels are ceil(dmax * (s_max -
// s_min) / pi): 100 * 0.29 / pi = 9.23 gives 10. Knots are twice the channels, but never fewer
// than 20. The weights are float values widened to double.
TEST(DataDefaults, RangeChannelsKnotsAndWeights) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double dmax;
    std::vector<double> s;
    double s_min, s_max;
    int channels, knots;
  } cases[] = {
      {100.0, {0.05, nan, 0.01, 0.3}, 0.01, 0.3, 10, 20},  // ceil(9.23)
      {300.0, {0.01, 0.3}, 0.01, 0.3, 28, 56},             // ceil(27.69)
      {100.0, {0.0, 0.0}, 0.0, 0.0, 0, 20},
      // Channel counts near and at the top of int: the knots stay positive.
      {2e9, {0.0, 1.0}, 0.0, 1.0, 636619773, 1273239546},
      {1e10, {0.0, 1.0}, 0.0, 1.0, 2147483647, 2147483647},
  };
  // Worked: 2e9 / pi = 636619772.4 rounds up to 636619773, and its double, 1273239546, still fits
  // in int. 1e10 / pi is past int, so both counts stop at 2147483647.
  for (const auto& c : cases) {
    veskan::annealing_settings settings;
    veskan::veskan_application_configure_from_data(settings, c.dmax, c.s);
    EXPECT_EQ(settings.s_min, c.s_min);
    EXPECT_EQ(settings.s_max, c.s_max);
    EXPECT_EQ(settings.shannon_channels, c.channels);
    EXPECT_EQ(settings.knots, c.knots);
    EXPECT_EQ(settings.max_diameter, c.dmax);
    EXPECT_EQ(settings.radius, 1.0);
    EXPECT_EQ(settings.proportion, 1.0);
    EXPECT_EQ(settings.weight_rg, 0.0010000000474974513);
    EXPECT_EQ(settings.weight_centre, 9.999999747378752e-06);
    EXPECT_EQ(settings.weight_looseness, 0.009999999776482582);
    EXPECT_EQ(settings.weight_anisometry, 0.0);
    EXPECT_GE(settings.seed, 0);
  }
  // No rows: an empty range, no channels, and no undefined conversion on the way.
  veskan::annealing_settings empty;
  empty.anisometry = veskan::anisometry_prolate;
  veskan::veskan_application_configure_from_data(empty, 100.0, {});
  EXPECT_EQ(empty.s_min, std::numeric_limits<double>::max());
  EXPECT_EQ(empty.shannon_channels, 0);
  EXPECT_EQ(empty.knots, 20);
  EXPECT_EQ(empty.weight_anisometry, 0.5);
}

// Settings for a diameter of 100 and s from 0.01 to 0.3, which give 10 channels and 20 knots. The
// seed is fixed so that the seed question's default is predictable.
veskan::annealing_settings data_defaults() {
  veskan::annealing_settings settings;
  veskan::veskan_application_configure_from_data(settings, 100.0, {0.01, 0.3});
  settings.seed = 1234;
  return settings;
}

// The annealing settings as one text (reals to 17 digits), for comparing a child's with the expected.
std::string values_of(const veskan::annealing_settings& s) {
  std::ostringstream text;
  text << std::setprecision(17) << s.anisometry << " " << s.symmetry << " " << s.constant << " " << s.max_order << " "
       << s.radius << " " << s.max_diameter << " " << s.s_min << " " << s.s_max << " " << s.proportion << " " << s.knots
       << " " << s.shannon_channels << " " << s.seed << " " << s.max_steps << " " << s.max_iterations << " "
       << s.max_successes << " " << s.min_successes << " " << s.temperature_factor << " " << s.weighting << " "
       << s.weight_rg << " " << s.weight_centre << " " << s.weight_looseness << " " << s.weight_anisometry;
  return text.str();
}

// Counts overlapping matches, because each search resumes one character past the last match.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A dialogue answered at a terminal: the screen without line ends (wrapped questions read whole),
// the number of prompts shown, and the text the dialogue gave as its result.
struct Typed {
  std::string screen;
  int prompts = 0;
  std::string values;
};

// Runs the dialogue in a child at a terminal fed with the typed keystrokes. The child writes its
// result after "=> ", and rfind takes the last "=> " so that text can be cut from the screen. The
// EXPECT checks that the child ended normally with status 0.
Typed type_at_terminal(const std::string& typed, const std::function<std::string()>& dialogue) {
  const testkit::TerminalRun run = testkit::run_at_terminal(
      [&] {
        const std::string values = dialogue();
        rt::write_line(rt::output_unit, "\n=> " + values);
        return 0;
      },
      typed);
  Typed result;
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.screen;
  for (const char c : run.screen)
    if (c != '\r' && c != '\n') result.screen += c;
  const std::size_t at = result.screen.rfind("=> ");
  if (at != std::string::npos) result.values = result.screen.substr(at + 3);
  result.prompts = static_cast<int>(occurrences(result.screen, " : "));
  return result;
}

TEST(InteractiveDialogue, EnterEverywhereTakesTheDefaults) {
  auto settings = data_defaults();
  // One empty line for each of the 14 questions.
  Console console(std::string(14, '\n'));
  veskan::veskan_application_configure_interactive(settings);
  EXPECT_EQ(console.prompts(), 14);  // no anisometry question
  EXPECT_EQ(settings.radius, 2.1);
  EXPECT_EQ(settings.max_order, 20);
  EXPECT_EQ(settings.proportion, 1.0);
  EXPECT_EQ(settings.shannon_channels, 10);
  EXPECT_EQ(settings.knots, 20);
  EXPECT_EQ(settings.weighting, veskan::weighting_emphasised_porod);
  EXPECT_EQ(settings.seed, 1234);
  EXPECT_EQ(settings.max_steps, 200);
  EXPECT_EQ(settings.max_iterations, 200000);
  EXPECT_EQ(settings.max_successes, 20000);
  EXPECT_EQ(settings.min_successes, 200);
  EXPECT_EQ(settings.temperature_factor, 0.95);
  // The weights went through their G10.3 default texts.
  EXPECT_EQ(settings.weight_rg, 0.001);
  EXPECT_EQ(settings.weight_centre, 1e-5);
  EXPECT_EQ(settings.weight_looseness, 0.01);
  EXPECT_NE(console.out.str().find("(default: 0.100E-04)"), std::string::npos);
}

// Typed at a terminal, where each refused answer is named and its question asked again.
TEST(InteractiveDialogue, TypedAnswersLandInTheirSettings) {
  // Answers in question order, with refusals: radius 0.5 then 3; order 0 and 51 then 15;
  // proportion 0 then 0.5; knots 0 and 2 then 7; weighting log; seed -1 then 42; steps 5,
  // iterations 5, two defaults; temperature 1.0 then 0.0; three default weights; anisometry -0.5
  // then 2. That makes 24 lines, hence 24 prompts.
  const std::string typed =
      "0.5\n3\n"
      "0\n51\n15\n"
      "0\n0.5 ! half\n"
      "0\n2\n7\n"
      "log\n"
      "-1\n42\n"
      "5\n5\n\n\n"
      "1.0\n0.0\n"
      "\n\n\n"
      "-0.5\n2\n";
  const Typed run = type_at_terminal(typed, [] {
    auto settings = data_defaults();
    settings.anisometry = veskan::anisometry_oblate;
    veskan::veskan_application_configure_interactive(settings);
    return values_of(settings);
  });
  // Starts from the same data defaults, then overwrites exactly the fields the typed answers
  // change.
  veskan::annealing_settings expected = data_defaults();
  expected.anisometry = veskan::anisometry_oblate;
  expected.radius = 3.0;
  expected.max_order = 15;
  expected.proportion = 0.5;
  // a = 100 * 0.01 / pi; ceil((a + 10) * 0.5 - a) = ceil(4.84) = 5, so the knots default is 20.
  expected.shannon_channels = 5;
  expected.knots = 7;
  expected.weighting = veskan::weighting_log;
  expected.seed = 42;
  expected.max_steps = 5;
  expected.max_iterations = 5;
  expected.max_successes = 1;
  expected.min_successes = 1;
  expected.temperature_factor = 0.0;
  expected.weight_rg = 0.001;
  expected.weight_centre = 1e-5;
  expected.weight_looseness = 0.0001;  // divided by 100 once for log weighting
  expected.weight_anisometry = 2.0;
  EXPECT_EQ(run.values, values_of(expected));
  EXPECT_EQ(run.prompts, 24);
  // A question asked again shows the default it had before the refused answer.
  EXPECT_EQ(occurrences(run.screen, "Number of knots in the curve to fit? [3-4096] (default: 20)"), 3u);
  EXPECT_EQ(occurrences(run.screen, "Initial random seed? (default: 1234)"), 2u);
  EXPECT_EQ(occurrences(run.screen, "Anisometry penalty weight? [0.0-...) (default: 0.00)"), 2u);
  // A refused answer never shows up as a default when its question is asked again.
  for (const char* refused : {"(default: 0)", "(default: 2)", "(default: -1)", "(default: -0.5"})
    EXPECT_EQ(run.screen.find(refused), std::string::npos) << refused;
}

TEST(InteractiveDialogue, AnswersFileLinesReplayTheSettings) {
  // Lines as the run writes them to PREFIX.in: the value in 30 columns, "! " and a description.
  auto line = [](const std::string& value, const std::string& what) {
    return value + std::string(30 - value.size(), ' ') + "! " + what + "\n";
  };
  const std::string script = line("2.50", "dummy atom radius") + line("15", "number of spherical harmonics") +
                             line("0.800", "proportion of the curve to be fitted") +
                             line("31", "number of supporting points/knots") +
                             line(std::string(14, ' ') + "emphasised porod", "weighting function") +
                             line("77", "initial random seed") + line("200", "maximum number of steps") +
                             line("20000", "maximum number of iterations") +
                             line("2000", "maximum number of successes") + line("20", "minimum number of successes") +
                             line("0.900", "temperature scheduling factor") + line("0.100E-02", "Rg penalty weight") +
                             line("0.100E-04", "center penalty weight") + line("0.100E-01", "looseness penalty weight") +
                             line("0.500", "anisometry penalty weight");
  auto settings = data_defaults();
  settings.anisometry = veskan::anisometry_prolate;
  Console console(script);
  veskan::veskan_application_configure_interactive(settings);
  // The prolate anisometry adds the anisometry weight question to the 14 others.
  EXPECT_EQ(console.prompts(), 15);
  EXPECT_EQ(settings.radius, 2.5);
  EXPECT_EQ(settings.max_order, 15);
  EXPECT_EQ(settings.proportion, 0.8);
  EXPECT_EQ(settings.knots, 31);
  EXPECT_EQ(settings.weighting, veskan::weighting_emphasised_porod);
  EXPECT_EQ(settings.seed, 77);
  EXPECT_EQ(settings.max_iterations, 20000);
  EXPECT_EQ(settings.max_successes, 2000);
  EXPECT_EQ(settings.min_successes, 20);
  EXPECT_EQ(settings.temperature_factor, 0.9);
  EXPECT_EQ(settings.weight_looseness, 0.01);
  EXPECT_EQ(settings.weight_anisometry, 0.5);
}

// Typed at a terminal, where each refused answer is named and its question asked again.
TEST(GeneralDialogue, EveryQuestionUntilAccepted) {
  // Typed answers: an empty name, a missing file and "." are refused before the real file (4
  // prompts). Then come nm, the default prefix, "maybe" refused before y, the default for the next
  // yes/no, p20 refused before P222, prolate, "abc" refused before 1e-3, and fast. That makes 15
  // prompts.
  const std::string prax = "dialogue_test_input.out";
  std::ofstream(prax) << "x\n";
  const std::string typed = "\nmissing_file.out\n.\n" + prax + "\n"
                            "\tnm\n"
                            "\n"
                            "maybe\n \ty # keep it short\n"
                            "\n"
                            "p20\nP222\n"
                            "prolate\n"
                            "abc\n1e-3\n"
                            "f\n";
  const Typed run = type_at_terminal(typed, [] {
    veskan::application_settings application;
    veskan::annealing_settings settings;
    veskan::veskan_application_ask_general(application, settings);
    // Both buffers' sizes are reported to show the names stay padded to veskan::file_name_length.
    return trimmed(application.prax_file_name) + " " + std::to_string(application.prax_file_name.size()) + " " +
           std::to_string(application.requested_unit) + " " + trimmed(application.prefix) + " " +
           std::to_string(application.prefix.size()) + " " + std::to_string(application.omit_solvent) + " " +
           std::to_string(application.chained) + " " + std::to_string(settings.symmetry) + " " +
           std::to_string(settings.anisometry) + " " + values_of(settings) + " " + std::to_string(application.mode);
  });
  // The input file is removed only after the child has finished the dialogue.
  std::remove(prax.c_str());
  veskan::annealing_settings expected;
  expected.symmetry = veskan::symmetry_from_string("p22");
  expected.anisometry = veskan::anisometry_prolate;
  expected.constant = 0.001;
  const std::string length = std::to_string(veskan::file_name_length);
  // The run must give nanometers, the prefix "veskan", 1 then 0 for the two yes/no answers, p22
  // symmetry, prolate, a constant of 0.001 and fast mode. All other settings keep their
  // constructed values.
  EXPECT_EQ(run.values, prax + " " + length + " " + std::to_string(veskan::angular_unit_nanometer) + " veskan " +
                            length + " 1 0 " + std::to_string(expected.symmetry) + " " +
                            std::to_string(veskan::anisometry_prolate) + " " + values_of(expected) + " " +
                            std::to_string(veskan::annealing_mode_fast));
  EXPECT_EQ(run.prompts, 15);
  // Broken lines keep their blank, so the question reads whole without the line ends.
  EXPECT_NE(run.screen.find("Angular unit? Select one of: inverse [a]ngstrom, inverse [n]anometer, "
                            "[u]nknown (default: unknown)"),
            std::string::npos);
}

TEST(GeneralDialogue, EmptyConstantKeepsAutomaticAndSlowIsTheDefaultMode) {
  const std::string prax = "dialogue_test_input2.out";
  std::ofstream(prax) << "x\n";
  // Blanks and tabs around a file name go, blanks inside stay.
  Console console("\t " + prax + " \t\n\n\t my out \t\n\n\n\n\n\n\n");
  veskan::application_settings application;
  veskan::annealing_settings settings;
  veskan::veskan_application_ask_general(application, settings);
  std::remove(prax.c_str());
  EXPECT_EQ(trimmed(application.prefix), "my out");
  EXPECT_EQ(trimmed(application.prax_file_name), prax);
  EXPECT_EQ(console.prompts(), 9);
  // An empty constant leaves double's largest value in place.
  EXPECT_EQ(settings.constant, std::numeric_limits<double>::max());
  // Each other empty answer takes its default: slow mode, p1, unknown anisometry and unknown unit.
  EXPECT_EQ(application.mode, veskan::annealing_mode_slow);
  EXPECT_EQ(settings.symmetry, veskan::symmetry_p1);
  EXPECT_EQ(settings.anisometry, veskan::anisometry_unknown);
  EXPECT_EQ(application.requested_unit, veskan::angular_unit_unknown);
}

}  // namespace
