// Command-line options: spellings of options and values, positional file, every error's message
// and status, the usage and version texts.
#include "options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// Each parse creates this file before the scan and removes it afterwards, so a positional argument
// naming it refers to an existing file.
const char* const prax_file = "options_test_input.out";

struct Outcome {
  // Any other value is the status of the rt::Stop that the scan threw.
  int status = -1;  // -1: the scan returned
  std::string output;
  std::string error;
  veskan::application_settings application;
  veskan::annealing_settings settings;
};

// Prepends "veskan" as argument zero and captures standard output and standard error. A thrown
// rt::Stop is turned into a status; the streams are reset before the captured text is read.
Outcome parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "veskan");
  std::ofstream(prax_file) << "x\n";
  Outcome outcome;
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  veskan::getopt_set_arguments(arguments);
  try {
    veskan::veskan_application_parse_options(outcome.application, outcome.settings);
  } catch (const rt::Stop& stop) {
    outcome.status = stop.status;
  }
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  std::remove(prax_file);
  outcome.output = out.str();
  outcome.error = err.str();
  return outcome;
}

// Only trailing blanks are dropped, which matches the blank padding of the fixed-length fields. A
// field of nothing but blanks becomes empty.
std::string trimmed(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// This covers a separate value, a single-dash long name with "=", an option after the positional,
// an abbreviation "n", upper case "NM", and a repeated option where the last value wins.
TEST(Options, SpellingsOfOptionsAndValues) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"-u", "nm", prax_file},
           {"-unit=nm", prax_file},
           {prax_file, "--unit=NM"},
           {"--unit", "nanometre", prax_file},
           {"-u=n", prax_file},
           {"--unit=a", "--unit=nanometer", prax_file}}) {
    const Outcome o = parse(arguments);
    EXPECT_EQ(o.status, -1) << o.output;
    EXPECT_EQ(o.application.requested_unit, veskan::angular_unit_nanometer) << arguments[0];
    EXPECT_EQ(trimmed(o.application.prax_file_name), prax_file);
  }
}

TEST(Options, EveryOptionReachesItsSetting) {
  const Outcome o = parse({"-q", "-c", "--mode=fast", "-a", "prolate", "--symmetry=p222", "-p", "out/run",
                           "--omit-solvent", "--constant=1e-3", prax_file});
  EXPECT_EQ(o.status, -1) << o.output;
  EXPECT_EQ(o.output, "");
  EXPECT_TRUE(o.application.quiet);
  EXPECT_TRUE(o.application.chained);
  EXPECT_TRUE(o.application.omit_solvent);
  EXPECT_EQ(o.application.mode, veskan::annealing_mode_fast);
  EXPECT_EQ(o.settings.anisometry, veskan::anisometry_prolate);
  // Only the first three characters of the symmetry text are compared.
  EXPECT_EQ(veskan::symmetry_to_string(o.settings.symmetry).substr(0, 3), "p22");
  EXPECT_EQ(trimmed(o.application.prefix), "out/run");
  // The prefix is stored blank-padded to file_name_length, so its size stays fixed whatever is
  // typed.
  EXPECT_EQ(o.application.prefix.size(), veskan::file_name_length);
  EXPECT_EQ(o.settings.constant, 0.001);
  EXPECT_EQ(trimmed(o.application.prax_file_name), prax_file);

  // Defaults stay when no option touches them; a flag's value after "=" is ignored.
  const Outcome plain = parse({"--quiet=x", prax_file});
  EXPECT_TRUE(plain.application.quiet);
  EXPECT_EQ(plain.application.mode, veskan::annealing_mode_interactive);
  EXPECT_EQ(trimmed(plain.application.prefix), "veskan");
  EXPECT_EQ(plain.settings.constant, std::numeric_limits<double>::max());
}

// An option that needs a value takes the next argument even when that argument starts with '-', so
// "-p -q" sets the prefix and leaves quiet off. After "--", a name that starts with a dash is
// positional.
TEST(Options, ValuesThatLookLikeOptionsAndTheEndOfOptions) {
  const Outcome q = parse({"-p", "-q", prax_file});
  EXPECT_EQ(trimmed(q.application.prefix), "-q");
  EXPECT_FALSE(q.application.quiet);

  const std::string dash_file = "-options_test_dash.out";
  std::ofstream(dash_file) << "x\n";
  const Outcome ended = parse({"--", dash_file});
  std::remove(dash_file.c_str());
  EXPECT_EQ(ended.status, -1) << ended.output;
  EXPECT_EQ(trimmed(ended.application.prax_file_name), dash_file);
}

// Guards: --prefix=" model" wrote " model.log", " model-1.pdb" and the rest, names that start with a
// blank, while the same prefix typed at the question lost its blanks.
TEST(Options, PrefixAndPraxFileLoseTheBlanksAndTabsAroundThem) {
  // Blanks and tabs on both sides of the positional name must be dropped just as for the prefix.
  const std::string spaced_prax = std::string(" \t") + prax_file + "\t ";
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--prefix= model", prax_file},
           {"--prefix=\t model \t", prax_file},
           {"-p", "  model  ", prax_file},
           {"--prefix=model", spaced_prax}}) {
    const Outcome o = parse(arguments);
    EXPECT_EQ(o.status, -1) << o.error;
    EXPECT_EQ(trimmed(o.application.prefix), "model") << arguments[0];
    EXPECT_EQ(o.application.prefix.size(), veskan::file_name_length);
    EXPECT_EQ(trimmed(o.application.prax_file_name), prax_file) << arguments[0];
  }
  // Blanks inside stay.
  EXPECT_EQ(trimmed(parse({"--prefix= my model ", prax_file}).application.prefix), "my model");
  EXPECT_EQ(trimmed(parse({"--prefix=sub dir/model", prax_file}).application.prefix), "sub dir/model");
}

// Each case must stop with status 1, write exactly one line to standard error and write nothing to
// standard output. A value such as "--mode= fast" keeps its blank in the message, and control
// characters are shown through rt::shown_text with a limit of 255.
TEST(Options, ErrorsGiveTheirMessageAndStatus1) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"-x", prax_file}, " getopt error: unknown option: -x"},
      {{"--unknown=3", prax_file}, " getopt error: unknown option: --unknown"},
      {{"---unit=nm", prax_file}, " getopt error: unknown option: ---unit"},
      {{prax_file, "-p"}, " getopt error: option requires an argument: -p"},
      {{prax_file, "--mode"}, " getopt error: option requires an argument: --mode"},
      {{prax_file, "-p", std::string(256, 'x')}, " getopt error: option requires an argument: -p"},
      {{prax_file, prax_file}, " getopt error: too many arguments"},
      {{"-q"}, " error: required argument missing: PRAXFILE"},
      {{}, " error: required argument missing: PRAXFILE"},
      {{"-u", "inch", prax_file}, " error: unknown argument to UNIT option: inch"},
      {{"--mode=quick", prax_file}, " error: unknown argument to MODE option: quick"},
      {{"--mode= fast", prax_file}, " error: unknown argument to MODE option:  fast"},
      {{"-a", "round", prax_file}, " error: unknown argument to ANISOMETRY option: round"},
      {{"--symmetry=p20", prax_file}, " error: unknown argument to SYMMETRY option: p20"},
      {{"--constant=abc", prax_file}, " abc: not a value"},
      {{"--constant=0.5.5", prax_file}, " 0.5.5: not a value"},
      {{"-"}, " -: no such file"},
      {{"."}, " .: no such file"},
      {{"no_such_prax_file.out"}, " no_such_prax_file.out: no such file"},
      {{"--prefix=" + std::string(300, 'p'), prax_file}, " getopt error: argument too long: --prefix"},
      // A prefix that would make hidden output files (".fir", "sub/.fir").
      {{"--prefix=", prax_file}, " error: empty argument to PREFIX option"},
      {{"--prefix=  ", prax_file}, " error: empty argument to PREFIX option"},
      {{"-p", "sub/", prax_file}, " error: argument to PREFIX option ends in a folder separator: sub/"},
      {{"--prefix= \t ", prax_file}, " error: empty argument to PREFIX option"},
      {{"--prefix=sub/ model", prax_file},
       " error: argument to PREFIX option names files that start with a blank: sub/ model"},
      {{"-p", " sub/\tmodel", prax_file},
       " error: argument to PREFIX option names files that start with a blank: sub/\tmodel"},
      // A name with a control character is refused before anything is opened, also a readable one.
      {{"-p", "m\x01x", prax_file},
       " error: argument to PREFIX option holds a control character: " + rt::shown_text("m\x01x", 255)},
      {{"ctl\x01.out"}, " " + rt::shown_text("ctl\x01.out", 255) + ": the name holds a control character"},
      {{"--mode=f\x1b", prax_file}, " error: unknown argument to MODE option: " + rt::shown_text("f\x1b", 255)},
      // A constant the log could not show.
      {{"--constant=1e200", prax_file},
       " 1e200: not a number the log can show (0, or a size from 1E-100 to 9.99E+98)"},
  };
  // The file exists and is readable, so its refusal can only come from the control-character check
  // on the name.
  std::ofstream("ctl\x01.out") << "x\n";
  for (const auto& c : cases) {
    const Outcome o = parse(c.arguments);
    EXPECT_EQ(o.status, 1) << c.line;
    EXPECT_EQ(o.error, c.line + "\n");
    EXPECT_EQ(o.output, "") << c.line;
  }
}

TEST(Options, UsageAndVersionEndWithStatus0) {
  // "-h" ends the scan with status 0 before "--bogus" is reached, so no unknown-option error
  // appears.
  const Outcome help = parse({"--unit=nm", "-h", "--bogus"});
  EXPECT_EQ(help.status, 0);
  std::vector<std::string> lines;
  std::istringstream in(help.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Usage: veskan [OPTIONS] <FILE>");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[7], "Known Options:");
  EXPECT_EQ(lines[8], "  -u, --unit=<UNIT>       where UNIT is one of: ANGSTROM, NANOMETER,");
  EXPECT_EQ(lines[15], "                          Pn2 (n=2, ..., 12) (default: P1)");
  EXPECT_EQ(lines[19], "      --omit-solvent      omit output of solvent in PREFIX-0.pdb");
  EXPECT_EQ(lines[24], "  -h, --help              print this help text and exit");
  // For an empty line, npos + 1 wraps to 0, which equals the size, so blank lines pass while any
  // line ending in a blank fails.
  for (const auto& line : lines) EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << line;

  for (const char* spelling : {"-v", "--version", "-version"}) {
    const Outcome version = parse({spelling});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.substr(0, version.output.find('\n')), "veskan 1.1.2 (r3709)");
    // Each version spelling, including the single-dash "-version", prints exactly two lines.
    EXPECT_EQ(std::count(version.output.begin(), version.output.end(), '\n'), 2);
  }
}

// getopt returns the option's code from option_table (6 here) with its value padded to 255. After
// "--", each argument gets the code of the next positional row in order: "-p" gets 15 and "x" gets
// 16. At the end it returns -1 and the value is blank.
TEST(Options, ScannerReturnsCodesAndValues) {
  std::ofstream(prax_file) << "x\n";
  veskan::getopt_set_arguments({"veskan", "-m", "slow", "--", "-p", "x"});
  std::vector<veskan::positional_row> two = {{"first", true, 15}, {"second", false, 16}};
  EXPECT_EQ(veskan::getopt(veskan::option_table(), two), 6);
  EXPECT_EQ(trimmed(veskan::getopt_value()), "slow");
  EXPECT_EQ(veskan::getopt_value().size(), 255u);
  EXPECT_EQ(veskan::getopt(veskan::option_table(), two), 15);
  EXPECT_EQ(trimmed(veskan::getopt_value()), "-p");
  EXPECT_EQ(veskan::getopt(veskan::option_table(), two), 16);
  EXPECT_EQ(veskan::getopt(veskan::option_table(), two), -1);
  EXPECT_EQ(trimmed(veskan::getopt_value()), "");
  std::remove(prax_file);

  // An optional argument is taken only after "=": "--level x" gives an empty value and leaves "x"
  // positional. The argument kind 7 of "broken" is refused when "-b" is scanned.
  std::vector<veskan::option_row> optional = {{"level", 'l', veskan::optional_argument, 9},
                                              {"broken", 'b', 7, 10}};
  veskan::getopt_set_arguments({"veskan", "--level", "x", "-l=3", "-b"});
  EXPECT_EQ(veskan::getopt(optional, {}), 9);
  EXPECT_EQ(trimmed(veskan::getopt_value()), "");
  EXPECT_EQ(veskan::getopt(optional, {{"rest", false, 15}}), 15);  // "x" is not taken as a value
  EXPECT_EQ(veskan::getopt(optional, {}), 9);
  EXPECT_EQ(trimmed(veskan::getopt_value()), "3");
  std::ostringstream err;
  rt::set_standard_error(&err);
  int status = -1;
  try {
    veskan::getopt(optional, {});
  } catch (const rt::Stop& stop) {
    status = stop.status;
  }
  rt::set_standard_error(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), " getopt error: invalid option specification\n");
}

TEST(Options, ToUpperKeepsTheDeclaredLength) {
  // The result keeps the destination's length of 10. The nine uppercased characters are followed
  // by one blank that replaces the last '*'.
  std::string out(10, '*');
  veskan::to_upper(out, "praxFile1");
  EXPECT_EQ(out, "PRAXFILE1 ");
}

}  // namespace
