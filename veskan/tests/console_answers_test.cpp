// veskan's answers as a person types them at a terminal and as a script gives them from a file or a
// pipe: a refused answer sets nothing and is named with the rule it broke; at a terminal the
// question is then asked again with its earlier default; from a file or a pipe the run stops at once,
// the refusal on standard error.
// Whole runs: in a child at a pseudo-terminal, or in a child whose standard input is a pipe, a file
// or a folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "file_contents.hpp"
#include "log_file.hpp"
#include "run_veskan.hpp"
#include "terminal.hpp"
#include "text.hpp"

namespace fs = std::filesystem;

namespace {

const std::string sphere = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/sphere25.out";

// The screen of a terminal run as one text: line ends removed, so that wrapped questions read whole.
std::string joined(const std::string& screen) {
  std::string text = screen;
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  return text;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> folder_entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  return names;
}

// Answers that take the first `count` general questions (the prax file, then defaults).
std::string general_answers(std::size_t count) {
  std::string answers;
  for (std::size_t k = 0; k < count; ++k) answers += (k == 0 ? sphere : std::string()) + "\n";
  return answers;
}

}  // namespace

TEST(ConsoleAnswers, ARefusedAnswerFromAPipeStopsTheRunNamingTheAnswerAndTheQuestion) {
  const std::string angstroms = "Angular unit? Select one of: inverse [a]ngstrom, inverse [n]anometer, [u]nknown";
  const std::string long_answer(100, 'x');
  std::string letters;
  for (int i = 0; i < 90; ++i) letters += "\xc3\xa9";  // 90 times e acute
  std::string letters_shown;
  for (int i = 0; i < 80; ++i) letters_shown += "\xc3\xa9";
  // 200 letters in 400 bytes: within the 255 characters an answer holds.
  std::string more_letters;
  for (int i = 0; i < 200; ++i) more_letters += "\xc3\xa9";
  const std::string nines(256, '9');  // 1e256: a number, but not one the log can show
  const std::string spaced_radius = "3.20" + std::string(300, ' ') + "7";
  struct Case {
    std::vector<std::string> args;
    std::string answers;   // every line before the refused one is accepted
    std::string question;  // as the stop line names it
    std::string shown;     // the answer as the stop line shows it
    std::string rule;      // the rule it broke, as a terminal shows it too
  };
  const std::vector<std::string> general = {};
  const std::vector<std::string> annealing = {sphere};
  const std::string units = "not one of: inverse [a]ngstrom, inverse [n]anometer, [u]nknown";
  const std::string yes_no = "not one of: [n]o, [y]es";
  const std::string radius = "not a number from 1.0 to 163.3";
  const std::string at_least_1 = "not an integer of at least 1";
  const std::string weight = "not a number of at least 0.0";
  const std::string control = "the answer holds a control character";
  const std::string unshown = "not a number the log can show (0, or a size from 1E-100 to 9.99E+98)";
  const std::string with_nul("m\0x", 3);
  const std::string knots = "Number of knots in the curve to fit? [3-4096]";
  const std::string knots_rule = "not an integer from 3 to 4096";
  const Case cases[] = {
      {general, "\n", "PRAX output file?", "", "no file name given"},
      {general, "missing.out\n", "PRAX output file?", "missing.out", "no such file"},
      {general, ".\n", "PRAX output file?", ".", "a folder, not a file"},
      {general, general_answers(1) + "parsec # a comment\n", angstroms, "parsec", units},
      {general, general_answers(1) + long_answer + "\n", angstroms, std::string(80, 'x') + "...", units},
      {general, general_answers(1) + letters + "\n", angstroms, letters_shown + "...", units},
      {general, general_answers(1) + more_letters + "\n", angstroms, letters_shown + "...", units},
      {general, general_answers(1) + std::string(256, 'a') + "\n", angstroms, std::string(80, 'a') + "...",
       "the answer is longer than 255 characters"},
      // A control character in any answer, file names included, is refused before anything is opened.
      {general, sphere + "\x01\n", "PRAX output file?", rt::shown_text(sphere + "\x01"), control},
      {general, general_answers(2) + with_nul + "\n", "Output file prefix?", rt::shown_text(with_nul), control},
      {general, general_answers(4) + "y\x7f\n", "Create pseudo chains in PDB output? Select one of: [n]o, [y]es",
       rt::shown_text("y\x7f"), control},
      {general, general_answers(2) + "sub/\n", "Output file prefix?", "sub/", "the prefix ends in a folder separator"},
      {general, general_answers(2) + ".\n", "Output file prefix?", ".", "the prefix names a folder"},
      {general, general_answers(2) + "sub/..\n", "Output file prefix?", "sub/..", "the prefix names a folder"},
      // Blanks around the answer go; a name after a folder separator may not start with one.
      {general, general_answers(2) + "sub/ m\n", "Output file prefix?", "sub/ m",
       "the prefix names files that start with a blank"},
      {general, general_answers(3) + "maybe\n", "Omit output of solvent in PREFIX-0.pdb? Select one of: [n]o, [y]es",
       "maybe", yes_no},
      {general, general_answers(4) + "2\n", "Create pseudo chains in PDB output? Select one of: [n]o, [y]es", "2", yes_no},
      {general, general_answers(5) + "p20\n",
       "Expected particle symmetry? Select one of: Pn (n=1,..,19), Pn2 (n=2,..,12)", "p20",
       "not one of: Pn (n=1,..,19), Pn2 (n=2,..,12)"},
      {general, general_answers(6) + "round\n",
       "Expected particle anisometry? Select one of: [o]blate, [p]rolate, [u]nknown", "round",
       "not one of: [o]blate, [p]rolate, [u]nknown"},
      {general, general_answers(7) + "abc\n",
       "Constant to subtract? 0 to disable constant subtraction, undefined for automatic (default)?", "abc",
       "not a number (an empty answer: automatic)"},
      {general, general_answers(7) + "-1e200\n",
       "Constant to subtract? 0 to disable constant subtraction, undefined for automatic (default)?", "-1e200",
       unshown},
      {general, general_answers(8) + "quick\n",
       "Simulated annealing setup? Select one of: [f]ast, [s]low, [i]nteractive", "quick",
       "not one of: [f]ast, [s]low, [i]nteractive"},
      {annealing, "0.5\n", "Dummy atom radius? [1.0-163.3] [Angstrom]", "0.5", radius},
      {annealing, "1.2e39\n", "Dummy atom radius? [1.0-163.3] [Angstrom]", "1.2e39", radius},
      {annealing, "163.4\n", "Dummy atom radius? [1.0-163.3] [Angstrom]", "163.4", radius},
      // An answer longer than its text is refused, never cut to what fits (here 3.20).
      {annealing, spaced_radius + "\n", "Dummy atom radius? [1.0-163.3] [Angstrom]",
       "3.20" + std::string(76, ' ') + "...", "the answer is longer than 256 characters"},
      {annealing, "\n2.5\n", "Maximum number of spherical harmonics to take into account? [1-50]", "2.5",
       "not a whole number"},
      {annealing, "\n51 ! too many\n", "Maximum number of spherical harmonics to take into account? [1-50]", "51",
       "not an integer from 1 to 50"},
      {annealing, "\n\n0\n", "Proportion of the curve to be fitted? (0.0-1.0]", "0",
       "not a number above 0.0 and at most 1.0"},
      {annealing, "\n\n\n2\n", knots, "2", knots_rule},
      // More knots than any curve holds independent points: refused at the question, not after all of them.
      {annealing, "\n\n\n4097\n", knots, "4097", knots_rule},
      {annealing, "\n\n\n1e9\n", knots, "1e9", knots_rule},
      {annealing, "\n\n\n3e10\n", knots, "3e10", knots_rule},
      {annealing, "\n\n\n\ncubic\n",
       "Curve weighting function? Select one of: [l]og, [p]orod, [e]mphasised porod, [n]one", "cubic",
       "not one of: [l]og, [p]orod, [e]mphasised porod, [n]one"},
      {annealing, "\n\n\n\n\n-1\n", "Initial random seed?", "-1", "not an integer of at least 0"},
      {annealing, "\n\n\n\n\n3e10\n", "Initial random seed?", "3e10",
       "too large for a whole number (at most 2147483647)"},
      {annealing, "\n\n\n\n\n\n0\n", "Maximum number of temperature steps in annealing procedure? [1-?]", "0",
       at_least_1},
      {annealing, std::string(7, '\n') + "many\n",
       "Maximum number of iterations within a single temperature step? [1-?]", "many", at_least_1},
      {annealing, std::string(8, '\n') + "0\n",
       "Maximum number of successes per temperature step before temperature is decreased? [1-?]", "0", at_least_1},
      {annealing, std::string(9, '\n') + "1.5\n", "Minimum number of successes per temperature step to continue? [1-?]",
       "1.5", "not a whole number"},
      {annealing, std::string(10, '\n') + "1e-200\n", "Temperature schedule factor? [0.0-1.0)", "1e-200", unshown},
      {annealing, std::string(10, '\n') + "1.0\n", "Temperature schedule factor? [0.0-1.0)", "1.0",
       "not a number of at least 0.0 and below 1.0"},
      {annealing, std::string(11, '\n') + "-0.5\n", "Rg penalty weight? [0.0-...)", "-0.5", weight},
      {annealing, std::string(11, '\n') + nines + "\n", "Rg penalty weight? [0.0-...)", std::string(80, '9') + "...",
       unshown},
      {annealing, std::string(11, '\n') + nines + std::string(144, '9') + "\n", "Rg penalty weight? [0.0-...)",
       std::string(80, '9') + "...", "the answer is longer than 256 characters"},
      {annealing, std::string(12, '\n') + "-1\n", "Center penalty weight? [0.0-...)", "-1", weight},
      {annealing, std::string(13, '\n') + "abc\n", "Looseness penalty weight? [0.0-...)", "abc", weight},
      {{"--anisometry=prolate", sphere}, std::string(14, '\n') + "-2\n", "Anisometry penalty weight? [0.0-...)", "-2",
       weight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question + " <- " + c.shown);
    const Outcome o = run_veskan_piped(c.args, c.answers);
    EXPECT_EQ(o.status, 1);
    // The prompt's line is ended; the rule the answer broke and the line that stops the run are all
    // that standard error holds, and standard output none of it.
    ASSERT_GE(o.out.size(), 3u);
    EXPECT_EQ(o.out.substr(o.out.size() - 3), ": \n");
    EXPECT_EQ(o.out.find("Refused"), std::string::npos);
    EXPECT_EQ(o.err, " Refused answer \"" + c.shown + "\": " + c.rule + "\n Refused answer \"" + c.shown +
                         "\" at the question: " + c.question + "\n");
    EXPECT_TRUE(folder_entries().empty());
  }
}

TEST(ConsoleAnswers, AtATerminalARefusedAnswerIsNamedAndTheQuestionAskedAgainWithItsEarlierDefault) {
  const std::string typed =
      // General questions.
      // File names lose the blanks and tabs around them.
      "\nmissing.out\n.\n \t" + sphere + "\t \n" +
      "parsec\n\n"
      "sub/\n..\nm\x01x\n \tt\t \n"
      "maybe\n \tn\n"  // a yes/no word after blanks and a tab
      "\n"
      "p20\n\n"
      "round\nprolate\n"
      "abc\n1e200\n\n"
      "quick\ni\n"
      // Annealing questions, then a short run; whole numbers written as reals are taken.
      "0.5\n3.20" + std::string(300, ' ') + "7\n3.0\n"
      "51\n4.5\n4.0\n"
      "0\n\n"
      "2\n1e9\n4097\n2.5\n\n"
      "\n"
      "-1\n7.7e1\n"
      "0\n1\n"
      "200\n"
      "-3\n\n"
      "1\n"
      "1.0\n0.8\n"
      "-0.5\n" + std::string(256, '9') + "\n\n"
      "\n"
      "abc\n\n"
      "-2\n\n";
  const testkit::TerminalRun run = testkit::run_at_terminal([] { return run_veskan_main({}); }, typed);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.screen;
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.screen;
  const std::string screen = joined(run.screen);
  const std::string unshown = "not a number the log can show (0, or a size from 1E-100 to 9.99E+98)";
  for (const std::string& why : {
           " Refused answer \"" + rt::shown_text("m\x01x") + "\": the answer holds a control character",
           " Refused answer \"1e200\": " + unshown,
           " Refused answer \"3.20" + std::string(76, ' ') + "...\": the answer is longer than 256 characters",
           std::string(" Refused answer \"4.5\": not a whole number"),
           std::string(" Refused answer \"2.5\": not a whole number"),
           " Refused answer \"" + std::string(80, '9') + "...\": " + unshown,
       })
    EXPECT_EQ(occurrences(screen, why), 1u) << why;
  for (const char* why : {
           " Refused answer \"\": no file name given",
           " Refused answer \"missing.out\": no such file",
           " Refused answer \".\": a folder, not a file",
           " Refused answer \"parsec\": not one of: inverse [a]ngstrom, inverse [n]anometer, [u]nknown",
           " Refused answer \"sub/\": the prefix ends in a folder separator",
           " Refused answer \"..\": the prefix names a folder",
           " Refused answer \"maybe\": not one of: [n]o, [y]es",
           " Refused answer \"p20\": not one of: Pn (n=1,..,19), Pn2 (n=2,..,12)",
           " Refused answer \"round\": not one of: [o]blate, [p]rolate, [u]nknown",
           " Refused answer \"abc\": not a number (an empty answer: automatic)",
           " Refused answer \"quick\": not one of: [f]ast, [s]low, [i]nteractive",
           " Refused answer \"0.5\": not a number from 1.0 to 163.3",
           " Refused answer \"51\": not an integer from 1 to 50",
           " Refused answer \"0\": not a number above 0.0 and at most 1.0",
           " Refused answer \"2\": not an integer from 3 to 4096",
           " Refused answer \"1e9\": not an integer from 3 to 4096",
           " Refused answer \"4097\": not an integer from 3 to 4096",
           " Refused answer \"-1\": not an integer of at least 0",
           " Refused answer \"0\": not an integer of at least 1",
           " Refused answer \"-3\": not an integer of at least 1",
           " Refused answer \"1.0\": not a number of at least 0.0 and below 1.0",
           " Refused answer \"-0.5\": not a number of at least 0.0",
           " Refused answer \"abc\": not a number of at least 0.0",
           " Refused answer \"-2\": not a number of at least 0.0",
       })
    EXPECT_EQ(occurrences(screen, why), 1u) << why;
  // Each question asked again shows the default it had before the refused answer, never that answer.
  for (const auto& [again, times] : std::vector<std::pair<std::string, std::size_t>>{
           {"Number of knots in the curve to fit? [3-4096] (default: 20)", 5},
           {"Maximum number of successes per temperature step before temperature is decreased? [1-?] (default: 20)", 2},
           {"Rg penalty weight? [0.0-...) (default: 0.100E-02)", 3},
           {"Anisometry penalty weight? [0.0-...) (default: 0.500)", 2},
       })
    EXPECT_EQ(occurrences(screen, again), times) << again;
  std::smatch seed;
  ASSERT_TRUE(std::regex_search(screen, seed, std::regex("Initial random seed\\? \\(default: [0-9]+\\)")));
  EXPECT_EQ(occurrences(screen, seed.str()), 2u);
  for (const char* refused : {"(default: 2)", "(default: -1)", "(default: -3)", "(default: -0.5", "(default: -2"})
    EXPECT_EQ(screen.find(refused), std::string::npos) << refused;

  // What Enter took after each refusal is what the run used.
  const std::vector<std::string> in = lines_of("t.in");
  ASSERT_EQ(in.size(), 15u);
  for (const auto& [line, value] : std::vector<std::pair<int, std::string>>{
           {0, "3.00"}, {1, "4"}, {2, "1.00"}, {3, "20"}, {5, "77"}, {6, "1"}, {7, "200"}, {8, "20"},
           {9, "1"}, {10, "0.800"}, {11, "0.100E-02"}, {13, "0.100E-01"}, {14, "0.500"}})
    EXPECT_EQ(in[line].substr(0, in[line].find(' ')), value) << "line " << line + 1;
  const std::vector<std::string> log = lines_of("t.log");
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"Angular units", "unknown"}, {"Prefix", "t"}, {"Omit output of solvent", "no"},
           {"Expected particle anisometry", "prolate"}, {"Enforced particle symmetry", "p1"},
           {"Configuration mode", "interactive"}})
    EXPECT_EQ(std::count(log.begin(), log.end(), veskan::log_entry_line(key, value)), 1) << key;
  EXPECT_TRUE(fs::exists("t-0.pdb"));
}

TEST(ConsoleAnswers, AtATerminalTheEndOfInputAtAQuestionAskedAgainStopsTheRun) {
  // Knots 0 is refused; the question asked again has no default the end of input could take.
  const testkit::TerminalRun run =
      testkit::run_at_terminal([] { return run_veskan_main({sphere}); }, "\n\n\n0\n");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  const std::string tail = "Number of knots in the curve to fit? [3-4096] (default: 20) " + std::string(10, '.') +
                           " : \r\n End of input at the question: Number of knots in the curve to fit? [3-4096]\r\n";
  ASSERT_GE(run.screen.size(), tail.size());
  EXPECT_EQ(run.screen.substr(run.screen.size() - tail.size()), tail);
  EXPECT_EQ(occurrences(run.screen, " Refused answer \"0\": not an integer from 3 to 4096"), 1u);
  EXPECT_TRUE(folder_entries().empty());
}

TEST(ConsoleAnswers, StandardInputThatIsNoTerminalEndsOrFailsWithItsOwnLine) {
  fs::create_directory("folder");
  std::ofstream("answers.txt") << "3.0\n4\n\n\n\n7\n1\n200\n20\n1\n0.8\n\n\n0.01.5\n";
  std::ofstream("general.txt") << general_answers(3);
  std::ofstream("weighting.txt") << "3.0\n4\n\n\n";
  struct Case {
    std::vector<std::string> args;
    const char* source;
    int status;
    std::string last_lines;  // after the prompt's line, on standard output; a refusal's on standard error
  } cases[] = {
      // The end of input names the question it stopped at, as the question's refusal would.
      {{sphere}, "/dev/null", 2, " End of input at the question: Dummy atom radius? [1.0-163.3] [Angstrom]"},
      {{sphere}, "weighting.txt", 2,
       " End of input at the question: Curve weighting function? Select one of: [l]og, [p]orod, [e]mphasised porod, "
       "[n]one"},
      {{}, "/dev/null", 2, " End of input at the question: PRAX output file?"},
      {{}, "general.txt", 2,
       " End of input at the question: Omit output of solvent in PREFIX-0.pdb? Select one of: [n]o, [y]es"},
      // veskan < folder: the read fails with the system's reason; not the end of the input.
      {{sphere}, "folder", 1,
       " Read error on standard input at the question: Dummy atom radius? [1.0-163.3] [Angstrom]: Is a directory"},
      {{sphere}, "answers.txt", 1,
       " Refused answer \"0.01.5\": not a number of at least 0.0\n"
       " Refused answer \"0.01.5\" at the question: Looseness penalty weight? [0.0-...)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const int fd = ::open(c.source, O_RDONLY);
    ASSERT_GE(fd, 0);
    const Outcome o = run_veskan_from(c.args, fd);
    EXPECT_EQ(o.status, c.status);
    const bool refusal = c.last_lines.starts_with(" Refused");
    const std::string said = refusal ? "" : c.last_lines + "\n";
    ASSERT_GE(o.out.size(), said.size() + 3);
    EXPECT_EQ(o.out.substr(o.out.size() - said.size() - 3), ": \n" + said);
    EXPECT_EQ(o.err, refusal ? c.last_lines + "\n" : "");
    EXPECT_EQ(folder_entries().size(), 4u);
  }
}

// A line typed twice, or an empty line too many, shifts the answers after it onto the questions
// after theirs; when each still fits, the last is left over (an empty line too many made the run
// a slow one of 86 s in place of a fast one): the run stops before anything is computed or
// written (status 1), the line naming it by its number in the input on standard error. Empty and
// comment lines after the last answer are no answers.
TEST(ConsoleAnswers, AnAnswerLeftUnreadStopsTheRunBeforeItWritesAnything) {
  const std::vector<std::string> data = {"--prefix=m", sphere};
  const std::string schedule = "3.0\n6\n\n\n\n7\n3\n600\n60\n1\n0.8\n";  // to the temperature factor: 11 lines
  const std::string defaults(7, '\n');  // the general questions after the prax file, up to the setup
  struct Case {
    std::vector<std::string> args;
    std::string answers;
    long line;
    std::string text;
  };
  const Case cases[] = {
      {data, schedule + "\n1e-3\n1e-5\n0.01\n", 15, "0.01"},         // an empty line before the Rg weight
      {data, schedule + "0.8\n1e-3\n1e-5\n0.01\n", 15, "0.01"},      // a number twice
      {{}, sphere + "\n\n" + defaults + "fast\n", 10, "fast"},        // an empty line: the default, slow
      {{}, sphere + "\n\n\ny\ny\n\n\n\n\nfast\n", 10, "fast"},       // a yes/no twice
      {{}, sphere + "\n" + defaults + "fast\nfast\n", 10, "fast"},    // the mode twice
      {{}, sphere + "\n" + defaults + "fast\n\n  ! fast\n# fast\n \t\nslow  \t\n", 14, "slow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const Outcome o = run_veskan(c.args, c.answers);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, rt::unread_answer_line(c.line, c.text) + "\n");
    EXPECT_TRUE(o.out.ends_with(": \n")) << o.out;
    EXPECT_TRUE(folder_entries().empty());
  }
  const Outcome trailing = run_veskan(data, short_schedule("3.0", 6, 3, 600) + "\n \t\n# note\n! note\n");
  EXPECT_EQ(trailing.status, 0) << trailing.err;
  EXPECT_TRUE(fs::exists("m.log"));
}

// A run's PREFIX.in answers the interactive questions of the next: it always holds the anisometry
// weight's line, which a run expecting no anisometry does not ask and passes over (it was refused
// as left unread); a line after it is still refused, and so is that line where no PREFIX.in
// layout marks it.
TEST(ConsoleAnswers, APrefixInAnswersTheNextRunWithOrWithoutItsAnisometryLine) {
  ASSERT_EQ(run_veskan({"--prefix=t", "--quiet", sphere}, short_schedule("3.0", 6, 3, 600)).status, 0);
  const std::string in = contents("t.in");
  ASSERT_NE(in.find("! anisometry penalty weight"), std::string::npos);
  const Outcome unknown = run_veskan({"--prefix=u", "--quiet", sphere}, in);
  EXPECT_EQ(unknown.status, 0) << unknown.err;
  EXPECT_TRUE(fs::exists("u.fir"));
  const Outcome prolate = run_veskan({"--prefix=p", "--quiet", "--anisometry=prolate", sphere}, in);
  EXPECT_EQ(prolate.status, 0) << prolate.err;
  EXPECT_TRUE(fs::exists("p.fir"));
  const Outcome left = run_veskan({"--prefix=l", "--quiet", sphere}, in + "left\n");
  EXPECT_EQ(left.status, 1);
  EXPECT_EQ(left.err, rt::unread_answer_line(16, "left") + "\n");
  const std::string plain = in.substr(0, in.rfind("! anisometry"));
  const Outcome bare = run_veskan({"--prefix=b", "--quiet", sphere}, plain + "\n");
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(bare.err, rt::unread_answer_line(15, "0.00") + "\n");
}

// Answers on a pipe whose writer keeps it open are looked at without waiting for more: a run with
// its answers whole ends, one with a line left over stops naming it.
TEST(ConsoleAnswers, APipeItsWriterKeepsOpenIsNotWaitedFor) {
  const std::string answers = short_schedule("3.0", 6, 3, 600);
  const long lines = std::count(answers.begin(), answers.end(), '\n');
  for (const bool left : {true, false}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = answers + (left ? "\nleft\n" : "\n");
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const Outcome o = run_veskan_from({"--prefix=p", "--quiet", sphere}, ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(o.status, left ? 1 : 0) << o.err;
    EXPECT_EQ(o.err, left ? rt::unread_answer_line(lines + 2, "left") + "\n" : "");
    EXPECT_EQ(fs::exists("p.log"), !left);
  }
}
