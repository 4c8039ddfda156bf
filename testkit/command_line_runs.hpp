// The command line that ends a program before any run: --help and -h show how to run it (status
// 0), an unknown option is refused naming it (status 1). Each program's test gives how to run it on
// a command line; the table of cases every program shares is checked here, each case for its exit
// status, what it shows on standard output and standard error, and a working folder left empty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

// What a program did on a command line.
struct CommandLineRun {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs the program on the arguments after its name.
using CommandLineRunner = std::function<CommandLineRun(const std::vector<const char*>& args)>;

struct CommandLineCase {
  std::vector<const char*> args;
  std::string refused;  // the word refused on standard error after "PROGRAM: "; "" for the help
};

// Runs --help, -h, --nosuch, -x and then the program's own cases in the working folder, which must
// stay empty. The help: status 0, standard output starting with usage_line and naming the manual
// "docs/PROGRAM.md in the source tree", nothing on standard error. A refusal: status 1, nothing on
// standard output, "PROGRAM: REFUSED (PROGRAM --help shows how to run it)" on standard error.
inline void expect_command_line_ends(const std::string& program, const std::string& usage_line,
                                     const CommandLineRunner& run, const std::vector<CommandLineCase>& own = {}) {
  std::vector<CommandLineCase> cases = {
      {{"--help"}, ""}, {{"-h"}, ""}, {{"--nosuch"}, "unknown option --nosuch"}, {{"-x"}, "unknown option -x"}};
  cases.insert(cases.end(), own.begin(), own.end());
  for (const CommandLineCase& c : cases) {
    std::string args;
    for (const char* arg : c.args) args += std::string(" ") + arg;
    const CommandLineRun r = run(c.args);
    if (c.refused.empty()) {
      EXPECT_EQ(r.status, 0) << args;
      EXPECT_EQ(r.out.rfind(usage_line + "\n", 0), 0u) << args << "\n" << r.out;
      EXPECT_NE(r.out.find("\nThe manual: docs/" + program + ".md in the source tree"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "") << args;
    } else {
      EXPECT_EQ(r.status, 1) << args;
      EXPECT_EQ(r.out, "") << args;
      EXPECT_EQ(r.err, program + ": " + c.refused + " (" + program + " --help shows how to run it)\n") << args;
    }
    EXPECT_TRUE(std::filesystem::is_empty(".")) << args;
  }
}

}  // namespace testkit
