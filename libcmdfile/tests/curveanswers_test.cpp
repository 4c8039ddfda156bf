// The angular-unit code of a curve: on the console one of the four codes, read as a number question
// reads it, and every other answer refused, never taken as code 1; from the command file a record
// that is not one of them is fatal; the code taken goes to the log.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "../../libscat/tests/console.hpp"
#include "cmdfile.hpp"
#include "curveanswers.hpp"
#include "fatal.hpp"
#include "file_contents.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int log_unit = 3;
const std::string code_line = " Angular units code ..................................... : ";
const std::string fatal_line = "  Test --E- Fatal error running the program\n";

// The code answered on the console (command_text empty) or read from the command file, with the
// log open; the exit status of the guarded run.
int answer_code(const std::string& command_text, const std::string& typed, int& code) {
  Console console(typed);
  cmdfile::FatalPath fatal("test.err", "Test", log_unit);
  cmdfile::CommandFile command(fatal);
  return fatal.run([&] {
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    options.live = true;  // as a run's log: what was written stays when the run stops
    ASSERT_EQ(rt::open_unit(log_unit, "test.log", options), rt::ok);
    if (!command_text.empty()) {
      std::ofstream("run.cmd") << command_text;
      command.open("run.cmd");
    }
    code = cmdfile::angular_units_answer(command_text.empty() ? nullptr : &command, fatal, log_unit);
  });
}

TEST(AngularUnitsAnswer, OnTheConsoleOnlyTheFourCodesAreTaken) {
  struct Case {
    std::string typed;
    int code;  // 0 when refused
  };
  // Answers longer than the 256 characters a number is read from are refused, not cut: 2, 300
  // blanks and 7 reads 27; 2.0...05 is no code either.
  const std::string blanks(300, ' '), zeros(300, '0');
  const Case cases[] = {
      {"\n", 1},    {"", 1},       {"2\n", 2},   {"3.\n", 3},   {"4.0\n", 4},  {"+2\n", 2},  {"02\n", 2},
      {"2e0\n", 2}, {"3,\n", 3},   {" \t4 ! in 1/nm\n", 4},  {"2" + blanks + "\n", 2},
      {"2." + std::string(253, '0') + "\n", 2},
      {"22\n", 0},  {"2.5\n", 0},  {"1.9\n", 0}, {"0\n", 0},    {"-5\n", 0},   {"5\n", 0},   {"2 7\n", 0},
      {"x\n", 0},   {"1 000\n", 0}, {"2" + blanks + "7\n", 0}, {"2." + zeros + "5\n", 0},
  };
  for (const Case& c : cases) {
    int code = -1;
    const int status = answer_code("", c.typed, code);
    const std::string log = contents("test.log");
    if (c.code > 0) {
      EXPECT_EQ(status, 0) << c.typed;
      EXPECT_EQ(code, c.code) << c.typed;
      EXPECT_EQ(log, code_line + std::to_string(c.code) + "\n") << c.typed;
      continue;
    }
    std::string answer(c.typed);
    answer = rt::trim(answer.substr(0, answer.find('\n')));
    const std::string stop = rt::refused_answer_line(answer, "Angular units in the input file");
    EXPECT_EQ(status, 1) << c.typed;
    EXPECT_EQ(contents("test.err"), fatal_line + " " + stop + "\n") << c.typed;
    // The log says why and where the run stopped, and records no code.
    EXPECT_EQ(log, " Please answer by 1, 2, 3, 4, or CR for default: \"" + rt::shown_text(answer) + "\"\n " + stop + "\n")
        << c.typed;
  }
}

// A command-file record is a number read as the console reads it ("2.", "2.0", "2," and "2;" are 2,
// "2,5" is no number, and the line says to write a decimal point), the rest of the record after a
// blank ignored as for every number; a code other than the four ends the run with the read's message
// naming the record, which the log ends with too.
TEST(AngularUnitsAnswer, FromTheCommandFileACodeOutsideTheFourIsFatal) {
  const std::pair<const char*, int> cases[] = {
      {"2\n", 2},   {"4 nm\n", 4},  {"2 7\n", 2},   {"22\n", 0},  {"0\n", 0},    {"-5\n", 0},  {"2.5\n", 0},
      {"x\n", 0},   {"2.\n", 2},    {"2.0\n", 2},   {"3e0\n", 3}, {"2,\n", 2},   {"2;\n", 2},  {"2,5\n", 0},
      {"2;5\n", 0}, {"1,5\n", 0},   {"2.5e0\n", 0}, {"/\n", 0},   {",\n", 0}};
  for (const auto& [record, taken] : cases) {
    int code = -1;
    const int status = answer_code(record, "", code);
    if (taken > 0) {
      EXPECT_EQ(status, 0) << record;
      EXPECT_EQ(code, taken) << record;
      EXPECT_EQ(contents("test.log"), code_line + std::to_string(taken) + "\n") << record;
    } else {
      EXPECT_EQ(status, 1) << record;
      const std::string text(record, std::strlen(record) - 1);
      const std::string comma = text == "2,5" || text == "1,5" ? "; write a decimal point, not a comma" : "";
      const std::string line = "  Error reading angular units in command file run.cmd, line 1: \"" + text + "\"" +
                               comma + "\n";
      EXPECT_EQ(contents("test.err"), fatal_line + line) << record;
      EXPECT_EQ(contents("test.log"), line) << record;
    }
  }
}

}  // namespace
