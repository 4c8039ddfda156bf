// korvel6 and another program in one folder, their result names meeting, as whole runs: veskan
// with the prefix comple-1 (its comple-1.fit) and pre_trelk writing comple.pdb, beside korvel6 on
// the bundled example (log complex.log: comple.pdb, comple-1.fit, ...). korvel6 runs in this process
// or in a child, the others are the programs themselves. A run that finds the other's file under
// its result name, at its start or as its result takes the name, stops with exit 1 and leaves that
// file as it is: never do both end with exit 0, one's result replaced by the other's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../libscat/tests/console.hpp"
#include "child_process.hpp"
#include "example_folder.hpp"
#include "file_contents.hpp"
#include "folder_state.hpp"
#include "local_moment.hpp"
#include "logfiles.hpp"
#include "new_files.hpp"
#include "run.hpp"

namespace {

namespace fs = std::filesystem;

std::tm test_clock() { return local_moment(2026, 12, 12, 14, 5, 30); }

constexpr int reading_unit = 31;

// Runs program with the arguments in this process's place (never returns): standard input from
// the file input, standard output and error as they are.
[[noreturn]] void become(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input) {
  const int in = ::open(input.c_str(), O_RDONLY);
  if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) ::_exit(127);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// The other program of a meeting: how it is run, the result name it shares with korvel6, and how
// its file is known.
struct OtherProgram {
  const char* what;
  std::string program;
  std::vector<std::string> arguments;
  std::string answers;  // its standard input
  std::string result;
  std::function<bool(const std::string& text)> wrote;  // the file's bytes are of its layout
};

// veskan's fit file: rows of three E14.4 fields, no header.
bool veskan_fit(const std::string& text) {
  return !text.empty() && text.find('\n') == 42 && text.rfind(" sExp", 0) != 0;
}

bool pre_trelk_model(const std::string& text) { return text.rfind("ATOM      1  CA", 0) == 0; }

// veskan with a short annealing given as its answers (fast mode takes seconds, many more under the
// sanitizers), so that the runs meet within milliseconds.
OtherProgram veskan_on_the_fit() {
  return {"veskan", VESKAN_PROGRAM, {"--quiet", "--prefix=comple-1", "s.out"},
          "3.0\n6\n\n\n\n7\n3\n600\n60\n1\n0.8\n\n\n\n", "comple-1.fit", veskan_fit};
}

OtherProgram pre_trelk_on_the_model() {
  return {"pre_trelk", PRE_TRELK_PROGRAM, {}, "protein\n2\ndomain1\ndomain2\ny\ncomple.pdb\n",
          "comple.pdb", pre_trelk_model};
}

// True when the file at path is korvel6's result there (its fit file or its model).
bool korvel_wrote(const std::string& path) {
  return path.ends_with(".fit") ? cmdfile::is_fit_file(path, reading_unit)
                                : cmdfile::model_program(path, reading_unit) == &cmdfile::korvel_program;
}

struct ProgramsInOneFolder : ExampleFolder {
  ProgramsInOneFolder() : ExampleFolder(test_clock) {}
  void SetUp() override {
    ExampleFolder::SetUp();
    for (const auto& entry : fs::directory_iterator(fs::path(OMBRA_SOURCE_DIR) / "examples" / "pre_trelk"))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    ASSERT_EQ(run_program(MAKE_PRAX_PROGRAM, {"--out=s.out", "--radius=15", "--s-points=40", "--measured=30"}, ""), 0);
    // The bundled command file with every subunit fixed: one step, every result written, at once.
    std::string text = contents("complex.cmd");
    for (std::size_t at; (at = text.find("N\n4.0\n15.0\n")) != std::string::npos;) text.replace(at, 11, "Y\n");
    std::ofstream("fixed.cmd") << text;
  }

  // Runs program to its end in a child process, standard output and error into other.txt: its
  // exit status (-1 when it did not exit).
  static int run_program(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& answers) {
    std::ofstream("answers.txt") << answers;
    const pid_t child = ::fork();
    if (child == 0) {
      const int out = ::open("other.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
      become(program, arguments, "answers.txt");
    }
    const int status = testkit::wait_child(child, testkit::deadline_after(), program);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Removes what the runs of both programs wrote.
  void remove_results() {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("comple-") || name == "comple.pdb" || name == "complex.log" || name == "korvel.err")
        fs::remove(entry.path());
    }
  }
};

}  // namespace

// Guards: korvel6 ended with exit 0 and " Normal termination" while veskan, started before it on
// the prefix comple-1, wrote comple-1.fit meanwhile; veskan's run then replaced korvel6's fit and
// ended with exit 0 too (and pre_trelk's comple.pdb was replaced alike). Just before a result takes
// its name the name is checked again: here the other program, started at that instant, ends first
// with its file under the name; korvel6 stops on its fatal path naming the file, leaves that file
// as it is and no new file of its own beside it.
TEST_F(ProgramsInOneFolder, AResultAnotherProgramWritesDuringTheRunStaysAndTheRunStops) {
  for (const OtherProgram& other : {veskan_on_the_fit(), pre_trelk_on_the_model()}) {
    SCOPED_TRACE(other.what);
    remove_results();
    int other_status = -1;
    std::string theirs;
    rt::new_files::set_before_taking_name([&](const std::string& path) {
      if (other_status != -1 || fs::path(path).filename() != other.result) return;
      other_status = run_program(other.program, other.arguments, other.answers);
      theirs = contents(other.result);
    });
    Console console("");
    ErrorOutput standard_error;
    const char* args[] = {"korvel6", "complex.cmd"};
    const int status = korvel::korvel6_main(2, args);
    rt::new_files::set_before_taking_name(nullptr);
    ASSERT_EQ(other_status, 0) << contents("other.txt");
    ASSERT_TRUE(other.wrote(theirs)) << theirs;
    EXPECT_EQ(status, 1);
    const std::string stop = "  Error writing file " + other.result + ": another program wrote it during the run\n";
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n" + stop);
    EXPECT_TRUE(standard_error.text().ends_with(stop)) << standard_error.text();
    EXPECT_EQ(contents(other.result), theirs);
    EXPECT_EQ(testkit::hidden_names(), std::vector<std::string>{});
  }
}

// korvel6 and the other program started together, again and again, so that either meets the
// other's file under the shared name, at its start or as its result takes the name: exactly one
// ends with exit 0 and its file stands under the name; the other ends with exit 1 naming the file,
// and no new file is left.
TEST_F(ProgramsInOneFolder, RunsStartedTogetherNeverBothEndWellWithOneResultReplaced) {
  for (const OtherProgram& other : {veskan_on_the_fit(), pre_trelk_on_the_model()}) {
    std::ofstream("answers.txt") << other.answers;
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(std::string(other.what) + " " + std::to_string(round));
      remove_results();
      // The other starts a little later round by round, so that each comes first in some rounds.
      const useconds_t later = static_cast<useconds_t>(round % 6) * 8000;
      const std::vector<testkit::ChildOutcome> ended = testkit::run_together(
          {child_run("fixed.cmd"), [&other, later]() -> int {
             ::usleep(later);
             ::dup2(STDERR_FILENO, STDOUT_FILENO);  // pre_trelk says on its screen why it stops
             become(other.program, other.arguments, "answers.txt");
           }});
      ASSERT_EQ(ended.size(), 2u);
      const int winner = testkit::the_one_that_ran(ended);
      ASSERT_GE(winner, 0) << "korvel6: " << ended[0].status << " " << ended[0].said << "\n"
                           << other.what << ": " << ended[1].status << " " << ended[1].said;
      EXPECT_NE(ended[1 - winner].said.find(other.result), std::string::npos) << ended[1 - winner].said;
      if (winner == 0) {
        EXPECT_TRUE(korvel_wrote(other.result)) << contents(other.result);
      } else {
        EXPECT_TRUE(other.wrote(contents(other.result))) << contents(other.result);
      }
      EXPECT_EQ(testkit::hidden_names(), std::vector<std::string>{});
    }
  }
}
