#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bindfs.hpp"
#include "child_process.hpp"
#include "command_line_runs.hpp"
#include "console.hpp"
#include "directories.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "held_run.hpp"
#include "hostinfo.hpp"
#include "new_files.hpp"
#include "output_file.hpp"
#include "starting_model.hpp"
#include "terminal.hpp"
#include "text.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::tm fixed_time() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 12;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  return t;
}

struct FixedClock {
  FixedClock() { set_local_clock(fixed_time); }
  ~FixedClock() { set_local_clock(nullptr); }
};

std::string domain_record(int k, const char* name, double x, double y, double z) {
  char line[81];
  std::snprintf(line, sizeof line, "ATOM  %5d  CA  %3s A%4d    %8.3f%8.3f%8.3f  1.00 20.00           C", k, name, k, x,
                y, z);
  return line;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The run on the answers, with its screen (a stop's text last, as main writes it), the text of its
// stop and its exit status (-1 for a completed run).
struct Session {
  std::string screen;
  std::string stop_text;
  int status = -1;
  explicit Session(const std::string& answers) {
    const FixedClock clock;
    Console console(answers);
    try {
      DAMCHA01();
    } catch (const rt::Stop& stop) {
      status = stop.status;
      stop_text = stop.text();
      rt::finish_stop(stop);
    }
    screen = console.take();
  }
};

// The run in a child process at a terminal where the answers are typed, then Ctrl-D, as main runs
// it: its exit status (0 for a completed run) and its screen without the terminal's carriage returns.
struct TerminalSession {
  std::string screen;
  int status = -1;
  explicit TerminalSession(const std::string& answers) {
    const testkit::TerminalRun run = testkit::run_at_terminal(
        [] {
          const FixedClock clock;
          try {
            DAMCHA01();
          } catch (const rt::Stop& stop) {
            return rt::finish_stop(stop);
          }
          rt::close_all_units();
          return 0;
        },
        answers);
    screen = run.screen_lines();
    status = run.exit_status();
  }
};

// Answers and the text they should give.
struct AnswerCase {
  const char* answers;
  const char* expected;
};

// The names in the working folder, sorted.
std::vector<std::string> folder_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The run on the answers, as pre_trelk's main makes it, in a child process whose files cannot grow
// past limit bytes, as on a full disk or under a batch system's limit (SIGXFSZ at its default
// action: the program makes the limit a write error): its exit status and what it wrote on
// standard error.
struct LimitedRun {
  int status = -1;
  std::string error;
};
LimitedRun run_with_file_size_limit(const std::string& answers, rlim_t limit) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    int status = 0;
    std::string error;
    {
      const ErrorOutput err;
      const FixedClock clock;
      Console console(answers);
      const char* args[] = {"pre_trelk"};
      status = pre_trelk_main(1, args);
      error = err.text();
    }
    if (write(fds[1], error.data(), error.size()) < 0) status = 99;
    _exit(status);
  }
  close(fds[1]);
  LimitedRun run;
  const testkit::WaitClock::time_point deadline = testkit::deadline_after();
  testkit::read_within(fds[0], run.error, deadline, nullptr, "the standard error of a run under a file-size limit");
  close(fds[0]);
  const int wstatus = testkit::wait_child(pid, deadline, "a run under a file-size limit");
  run.status = wstatus >= 0 && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}

void write_fixture() {
  std::ofstream("run.seq") << "MSGK\nLLEW\n  AGG\n";
  std::ofstream("run1.pdb") << domain_record(1, "LYS", 0, 0, 0) << "\n" << domain_record(2, "LEU", 3.8, 0, 0) << "\n";
  std::ofstream("run2.pdb") << domain_record(1, "TRP", 11.0, 0, 0) << "\n" << domain_record(2, "ALA", 14.8, 0, 0) << "\n";
}

}  // namespace

// " N" keeps the coordinates: a Y/N answer counts from its first letter. The run ends with the line
// saying where the model went, not on the last prompt's line.
TEST(PreTrelkRun, WholeRunWritesOneRecordPerResidueWithDomainsAsRead) {
  write_fixture();
  const Session run("run\n2\nrun1\nrun2.pdb\n N\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  const std::string last = " Initial structure written to run.out\n";
  ASSERT_GE(run.screen.size(), last.size());
  EXPECT_EQ(run.screen.substr(run.screen.size() - last.size()), last) << run.screen;
  EXPECT_NE(run.screen.find(" *** for the further use in TRELK. Given the one letter *** "), std::string::npos);
  EXPECT_NE(run.screen.find("Number of residues read"), std::string::npos);
  const std::vector<std::string> records = lines_of("run.out");
  ASSERT_EQ(records.size(), 11u);
  EXPECT_EQ(records[3], "ATOM      4  CA  LYS     4       0.000   0.000   0.000  1.00 20.00 3 2 201");
  EXPECT_EQ(records[4], "ATOM      5  CA  LEU     5       3.800   0.000   0.000  1.00 20.00 3 2 201");
  EXPECT_EQ(records[7].substr(0, 54), "ATOM      8  CA  TRP     8      11.000   0.000   0.000");
  EXPECT_EQ(records[0].substr(66), " 0 2 201");
  EXPECT_EQ(records[10].substr(17, 3), "GLY");
}

TEST(PreTrelkRun, ACommentAnswerTakesTheDefaultAndShiftCentresTheModel) {
  write_fixture();
  // "!" for the number of domains gives 0 domains; "!" for the shift question gives Y.
  const Session run("run\n!\n!\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  const std::vector<std::string> records = lines_of("run.out");
  ASSERT_EQ(records.size(), 11u);
  double sum[3] = {0, 0, 0};
  for (const std::string& r : records)
    for (int c = 0; c < 3; ++c) sum[c] += std::stod(r.substr(30 + 8 * c, 8));
  for (double s : sum) EXPECT_NEAR(s, 0.0, 11 * 5e-4);
}

// Answers from a pipe (or a file) never drift onto later questions: a refused answer stops the run
// at once (status 1) with the line naming the answer and the question, after the line saying why.
TEST(PreTrelkRun, ARefusedAnswerFromAPipeStopsTheRunNamingIt) {
  write_fixture();
  std::ofstream("empty.pdb");
  std::filesystem::create_directory("folder.seq");
  using namespace std::string_literals;
  const std::string digits_33 = std::string(32, '0') + "1";
  struct Case {
    std::string answers;
    std::string answer;
    const char* question;
    std::string reason;
  } const cases[] = {
      {"missing\nrun\n0\n", "missing", "Input sequence file name", " No such file: missing.seq"},
      {"folder\nrun\n0\n", "folder", "Input sequence file name", " folder.seq is a folder, not a file"},
      {"a-sequence-file-name-too-long\nrun\n0\n", "a-sequence-file-name-too-long", "Input sequence file name",
       " File name longer than 20 characters: \"a-sequence-file-name-too-long\""},
      {"a-sequence-file-n\nrun\n0\n", "a-sequence-file-n", "Input sequence file name",
       " File name longer than 20 characters with the extension .seq: \"a-sequence-file-n\""},
      {"\nrun\n0\n", "", "Input sequence file name", " A file name is needed: \"\""},
      {"run\ntwo\n0\n", "two", "Number of domains", " Not a whole number: \"two\""},
      {"run\n-1\n0\n", "-1", "Number of domains", " The number of domains must lie between 0 and 10: \"-1\""},
      {"run\n11\n0\n", "11", "Number of domains", " The number of domains must lie between 0 and 10: \"11\""},
      {"run\n1\nmissing\nrun1\n", "missing", "Input pdb file name", " No such file: missing.pdb"},
      {"run\n1\nempty.pdb\nrun1\n", "empty.pdb", "Input pdb file name", " Error reading empty.pdb, it holds no CA record"},
      {"run\n0\nmaybe\nn\n", "maybe", "Shift the structure to the origin ?",
       " Please answer by Yes, No, or CR for default: \"maybe\""},
      {"run\n0\nn\nrun.seq\nrun.out\n", "run.seq", "Output pdb file name",
       " Result file run.seq would replace input file run.seq: give another name"},
      // A fraction where a count goes, a number longer than it is read from, a control character.
      {"run\n2.5\n0\n", "2.5", "Number of domains", " Not a whole number: \"2.5\""},
      {"run\n1,5\n0\n", "1,5", "Number of domains", " Not a whole number: \"1,5\"; write a decimal point, not a comma"},
      {"run\n1e999\n0\n", "1e999", "Number of domains", " Not a whole number: \"1e999\""},
      {"run\n" + digits_33 + "\n0\n", digits_33, "Number of domains",
       " Longer than the 32 characters a number is read from: \"" + digits_33 + "\""},
      {"run\0x\nrun\n0\n"s, "run\0x"s, "Input sequence file name",
       " The answer holds a control character: \"run\\0x\""},
      {"run\n1\nrun1\x01\nrun1\n", "run1\x01", "Input pdb file name",
       " The answer holds a control character: \"run1\\x01\""},
      {"run\n0\nn\nrun\x1b.out\nrun.out\n", "run\x1b.out", "Output pdb file name",
       " The answer holds a control character: \"run\\x1b.out\""},
  };
  for (const Case& c : cases) {
    const Session run(c.answers);
    EXPECT_EQ(run.status, 1) << c.answers << run.screen;
    EXPECT_EQ(run.stop_text, rt::refused_answer_line(c.answer, c.question)) << c.answers;
    const std::string reason = c.reason + "\n";
    EXPECT_TRUE(run.screen.find(">: " + reason) != std::string::npos || run.screen.find("\n" + reason) != std::string::npos)
        << c.answers << run.screen;
    EXPECT_FALSE(std::filesystem::exists("run.out")) << c.answers;
    EXPECT_FALSE(std::filesystem::exists("run")) << c.answers;  // nothing written under a name a NUL cut
  }
}

// A sequence file it cannot read stops the run naming the file, the line, the column and the
// character and saying what the file is read as (a lower-case sequence, a FASTA title line); a
// domain whose residues the sequence does not hold after the domain before it stops the run naming
// its file and its residues.
TEST(PreTrelkRun, AnUnreadableSequenceAndAnUnalignedDomainStopNamingTheirFiles) {
  write_fixture();
  std::ofstream("lower.seq") << "MSGK\nllew\n";
  std::ofstream("fasta.seq") << ">sp|P0|protein\nMSGKLLEWAGG\n";
  const std::string read_as = "; it is read as one-letter codes in upper case (ARNDCQEGHILKMFPSTWYV) and blanks, with "
                              "no title line\n";
  const std::string alignment = "  - E -- sequence alignment failed check your sequence and/or pdb files\n";
  const std::pair<std::string, std::string> cases[] = {
      {"lower\n",
       "  INVSEQ --E- Unknown residue encountered l\n  Sequence file lower.seq, line 2, column 1: \"l\"" + read_as},
      {"fasta\n",
       "  INVSEQ --E- Unknown residue encountered >\n  Sequence file fasta.seq, line 1, column 1: \">\"" + read_as},
      {"run\n2\nrun2\nrun1\n", alignment + "  Domain file run1.pdb: its 2 residues KL occur nowhere in the sequence "
                                           "after residue 9, where the domain before it ends\n"},
  };
  for (const auto& [answers, stop] : cases) {
    const Session run(answers);
    EXPECT_EQ(run.status, 1) << answers;
    EXPECT_TRUE(run.screen.ends_with(">: " + stop)) << answers << run.screen;
    EXPECT_FALSE(std::filesystem::exists("run.pdb")) << answers;
  }
}

// A line typed twice, or an empty line too many, shifts the answers after it onto the questions
// after theirs; when each still fits, the last is left over: the run stops before the output file
// is written (status 1), naming that line by its number in the input. Empty and comment lines
// after the last answer are no answers.
TEST(PreTrelkRun, AnAnswerLeftUnreadStopsTheRunBeforeTheOutputIsWritten) {
  write_fixture();
  struct Case {
    const char* answers;
    long line;
    const char* text;
  } const cases[] = {
      {"run\n2\nrun1\nrun2\nY\nY\nrun.out\n", 7, "run.out"},  // a yes/no twice: Y.pdb would be written
      {"run\n2\nrun1\nrun2\n\nY\nrun.out\n", 7, "run.out"},   // an empty line before the yes/no
      {"run\n2\nrun1\nrun2\nY\nrun.out\nrun.out\n", 7, "run.out"},  // the output name twice
      {"run\n2\nrun1\nrun2\nY\nrun.out\n\n  ! done\n\n other \n", 10, "other"},
  };
  for (const Case& c : cases) {
    const Session run(c.answers);
    EXPECT_EQ(run.status, 1) << c.answers << run.screen;
    EXPECT_EQ(run.stop_text, rt::unread_answer_line(c.line, c.text)) << c.answers;
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"run.seq", "run1.pdb", "run2.pdb"})) << c.answers;
  }
  const Session trailing("run\n2\nrun1\nrun2\nY\nrun.out\n\n \t\n! done\n# done\n");
  EXPECT_EQ(trailing.status, -1) << trailing.screen;
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// Answers on a pipe whose writer keeps it open are looked at without waiting for more: a run with
// its answers whole ends, one with a line left over stops naming it.
TEST(PreTrelkRun, APipeItsWriterKeepsOpenIsNotWaitedFor) {
  write_fixture();
  const auto run = [] {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    const char* args[] = {"pre_trelk"};
    return pre_trelk_main(1, args);
  };
  const testkit::ChildOutcome whole = testkit::run_on_open_pipe(run, "run\n2\nrun1\nrun2\nY\nrun.out\n\n");
  EXPECT_EQ(whole.exit_status(), 0) << whole.said;
  EXPECT_EQ(lines_of("run.out").size(), 11u);
  const testkit::ChildOutcome left = testkit::run_on_open_pipe(run, "run\n2\nrun1\nrun2\nY\nY\nother.out\n");
  EXPECT_EQ(left.exit_status(), 1);
  EXPECT_NE(left.said.find("\n" + rt::unread_answer_line(7, "other.out") + "\n"), std::string::npos) << left.said;
  EXPECT_FALSE(std::filesystem::exists("Y.pdb"));
}

// Names lose the blanks and tabs around them, input and output ones (blanks inside stay), and a
// name's 20 characters count the letters of a UTF-8 name: nine e-acute and ".pdb" are 13.
TEST(PreTrelkRun, NamesLoseTheBlanksAroundThemAndCountLetters) {
  write_fixture();
  std::filesystem::copy_file("run1.pdb", "my domain.pdb");
  std::string nine;
  for (int k = 0; k < 9; ++k) nine += "\xC3\xA9";
  const Session run(" run\t\n1\n\tmy domain \nn\n initial.pdb \n");
  EXPECT_EQ(run.status, -1) << run.screen;
  EXPECT_EQ(lines_of("initial.pdb").size(), 11u);
  EXPECT_FALSE(std::filesystem::exists(" initial.pdb"));
  EXPECT_NE(run.screen.find(" Initial structure written to initial.pdb\n"), std::string::npos) << run.screen;
  const Session letters("run\n0\nn\n" + nine + "\n");
  EXPECT_EQ(letters.status, -1) << letters.screen;
  EXPECT_EQ(lines_of(nine + ".pdb").size(), 11u);
}

// At a terminal the question is asked again after a refused answer; the end of input there stops
// the run (status 2) naming it.
TEST(PreTrelkRun, AtATerminalARefusedAnswerIsAskedAgain) {
  write_fixture();
  const TerminalSession run("run\n-1\n2.5\n\n N\nrun.out\n");
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.screen.find(" Number of domains ...................... <            0 >: "
                            " The number of domains must lie between 0 and 10: \"-1\"\n"
                            " Number of domains ...................... <            0 >: "
                            " Not a whole number: \"2.5\"\n"
                            " Number of domains ...................... <            0 >: "),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(lines_of("run.out").size(), 11u);
  const TerminalSession ended("run\n1\nmissing\n");
  EXPECT_EQ(ended.status, 2);
  EXPECT_NE(ended.screen.find(" No such file: missing.pdb\n"), std::string::npos) << ended.screen;
  EXPECT_NE(ended.screen.find(" End of input at the question: Input pdb file name\n"), std::string::npos) << ended.screen;
}

// A standard input that cannot be read (a folder) is a read error with the system's reason, status
// 1, not the end of the input.
TEST(PreTrelkRun, AReadErrorOfStandardInputStopsWithItsReason) {
  const int status = testkit::run_reading_a_folder([] {
    try {
      DAMCHA01();
    } catch (const rt::Stop& stop) {
      std::ofstream("stop.txt") << stop.text() << "\n";
      return stop.status;
    }
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(contents("stop.txt"),
            " Read error on standard input at the question: Input sequence file name: Is a directory\n");
}

TEST(PreTrelkRun, ADomainFileWithoutCaRecordsIsRefusedAndAskedAgain) {
  write_fixture();
  std::ofstream("empty.pdb");
  std::ofstream("binary.pdb", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01\0\0\xff\xfe\n\x01", 14);
  std::ofstream("hetatm.pdb") << "HETATM    1  CA  LYS A   1       0.000   0.000   0.000\n"
                              << "ATOM      2  CB  LYS A   1       1.000   0.000   0.000\n";
  const Session plain("run\n1\nrun1.pdb\nn\nplain.out\n");
  ASSERT_EQ(plain.status, -1) << plain.screen;
  const TerminalSession refused("run\n1\nempty.pdb\nbinary.pdb\nhetatm.pdb\nrun1.pdb\nn\nrun.out\n");
  EXPECT_EQ(refused.status, 0) << refused.screen;
  for (const char* name : {"empty.pdb", "binary.pdb", "hetatm.pdb"})
    EXPECT_NE(refused.screen.find(std::string(" Error reading ") + name + ", it holds no CA record\n"),
              std::string::npos)
        << name << "\n"
        << refused.screen;
  // The model is the one the good file alone gives (the clock, hence the seed, is the same).
  EXPECT_EQ(lines_of("run.out"), lines_of("plain.out"));
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// An output name that names the sequence file or a domain file is refused on the screen and asked
// again (at a terminal); those files stay byte for byte as they were.
TEST(PreTrelkRun, AnOutputNameOfAnInputFileIsAskedAgain) {
  write_fixture();
  const std::string seq = contents("run.seq"), domain = contents("run1.pdb");
  const TerminalSession run("run\n2\nrun1\nrun2.pdb\nn\nrun1\nrun.seq\n./run2.pdb\nrun.out\n");
  EXPECT_EQ(run.status, 0) << run.screen;
  for (const char* line : {" Result file run1.pdb would replace input file run1.pdb: give another name",
                           " Result file run.seq would replace input file run.seq: give another name",
                           " Result file ./run2.pdb would replace input file run2.pdb: give another name"})
    EXPECT_NE(run.screen.find(line), std::string::npos) << line;
  EXPECT_EQ(contents("run.seq"), seq);
  EXPECT_EQ(contents("run1.pdb"), domain);
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// The input ended at each question in turn: the run stops there with status 2 and names that
// question, instead of taking a default it was never given and stopping later (or not at all), on a
// line of its own after the prompt's; at a terminal also where the question is asked again after a
// refused answer.
TEST(PreTrelkRun, EndOfInputAtEveryQuestionStopsThereNamingIt) {
  write_fixture();
  const AnswerCase cases[] = {
      {"", "Input sequence file name"},
      {"run\n", "Number of domains"},
      {"run\n2\n", "Input pdb file name"},
      {"run\n2\nrun1\n", "Input pdb file name"},
      {"run\n2\nrun1\nrun2.pdb\n", "Shift the structure to the origin ?"},
      {"run\n0\nn\n", "Output pdb file name"},
  };
  for (const auto& c : cases) {
    const Session run(c.answers);
    EXPECT_EQ(run.status, 2) << c.answers << run.screen;
    EXPECT_EQ(run.stop_text, std::string(" End of input at the question: ") + c.expected) << c.answers;
    const std::string end = ">: \n" + run.stop_text + "\n";
    ASSERT_GE(run.screen.size(), end.size()) << c.answers;
    EXPECT_EQ(run.screen.substr(run.screen.size() - end.size()), end) << c.answers;
  }
  const AnswerCase refused[] = {
      {"missing\n", "Input sequence file name"},
      {"run\nthree\n", "Number of domains"},
      {"run\n2\nrun1\nrun2.pdb\nmaybe\n", "Shift the structure to the origin ?"},
      {"run\n2\nrun1\nrun2.pdb\nn\n\n", "Output pdb file name"},
  };
  for (const auto& c : refused) {
    const TerminalSession run(c.answers);
    EXPECT_EQ(run.status, 2) << c.answers << run.screen;
    EXPECT_NE(run.screen.find(std::string(" End of input at the question: ") + c.expected + "\n"), std::string::npos)
        << c.answers << run.screen;
  }
}

// A sequence pasted on one line is read whole, however long; one residue over the limit stops the
// run with the limit's message and writes no model.
TEST(PreTrelkRun, ASequenceOnOneLineIsReadWhole) {
  std::ofstream("long.seq") << std::string(150, 'M') << std::string(150, 'K') << "\n";
  const Session run("long\n0\nn\nlong.out\n");
  ASSERT_EQ(run.status, -1) << run.screen;
  EXPECT_NE(run.screen.find(" Number of residues read ................................ : 300\n"), std::string::npos)
      << run.screen;
  const std::vector<std::string> records = lines_of("long.out");
  ASSERT_EQ(records.size(), 300u);
  EXPECT_EQ(records[149].substr(0, 26), "ATOM    150  CA  MET   150");
  EXPECT_EQ(records[299].substr(0, 26), "ATOM    300  CA  LYS   300");

  std::ofstream("over.seq") << std::string(max_residues + 1, 'G') << "\n";
  const Session over("over\n0\nn\nover.out\n");
  EXPECT_EQ(over.status, 1);
  EXPECT_NE(over.screen.find("more residues than the " + std::to_string(max_residues)), std::string::npos)
      << over.screen.substr(over.screen.size() - 300);
  EXPECT_FALSE(std::filesystem::exists("over.out"));
}

// Hard links to the sequence file and to a domain file are the same files under other names: the
// output name is refused with the input it would replace (asked again at a terminal), and both
// inputs stay byte for byte.
TEST(PreTrelkRun, AnOutputNameHardLinkedToAnInputIsAskedAgain) {
  write_fixture();
  ASSERT_EQ(link("run.seq", "seqlink.pdb"), 0);
  ASSERT_EQ(link("run2.pdb", "domlink.pdb"), 0);
  const std::string seq = contents("run.seq"), domain = contents("run2.pdb");
  const TerminalSession run("run\n2\nrun1\nrun2.pdb\nn\nseqlink\ndomlink.pdb\nrun.out\n");
  EXPECT_EQ(run.status, 0) << run.screen;
  for (const char* line : {" Result file seqlink.pdb would replace input file run.seq: give another name\n",
                           " Result file domlink.pdb would replace input file run2.pdb: give another name\n"})
    EXPECT_NE(run.screen.find(line), std::string::npos) << line << run.screen;
  EXPECT_EQ(contents("run.seq"), seq);
  EXPECT_EQ(contents("seqlink.pdb"), seq);
  EXPECT_EQ(contents("run2.pdb"), domain);
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// Names the model cannot be written under are asked again (at a terminal) with the reason on the
// screen, and what they name is left as it was: a user's file (also one in PDB format) that pre_trelk did not
// write is never replaced, and a folder that does not exist is not passed over in silence.
TEST(PreTrelkRun, AnOutputNameItMayNotWriteIsAskedAgainWithTheReason) {
  write_fixture();
  std::ofstream("notes.pdb") << "my notes\n";
  std::ofstream("model.pdb") << "REMARK a model of my own\n" << domain_record(1, "LYS", 0, 0, 0) << "\n";
  std::filesystem::create_directory("sub.pdb");
  const AnswerCase cases[] = {
      {"nowhere/x.pdb", " Result file nowhere/x.pdb lies in folder nowhere, which does not exist: give another name"},
      {"run.seq/x.pdb", " Result file run.seq/x.pdb lies in run.seq, which is not a folder: give another name"},
      {"notes", " Result file notes.pdb exists and was not written by pre_trelk: give another name"},
      {"model.pdb", " Result file model.pdb exists and was not written by pre_trelk: give another name"},
      {"sub", " Result file sub.pdb is not a regular file: give another name"},
  };
  const std::string notes = contents("notes.pdb"), model = contents("model.pdb");
  std::string answers = "run\n0\nn\n";
  for (const auto& c : cases) answers += c.answers + std::string("\n");
  const TerminalSession run(answers + "run.out\n");
  EXPECT_EQ(run.status, 0) << run.screen;
  for (const auto& c : cases)
    EXPECT_NE(run.screen.find(c.expected + std::string("\n")), std::string::npos) << c.expected;
  EXPECT_EQ(contents("notes.pdb"), notes);
  EXPECT_EQ(contents("model.pdb"), model);
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// A model of an earlier run is pre_trelk's own file and is replaced whole by the new one.
TEST(PreTrelkRun, AnEarlierModelIsReplaced) {
  write_fixture();
  ASSERT_EQ(Session("run\n0\ny\nrun.out\n").status, -1);
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nfresh.out\n").status, -1);
  const Session run("run\n2\nrun1\nrun2\nn\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  EXPECT_EQ(run.screen.find("give another name"), std::string::npos) << run.screen;
  EXPECT_EQ(contents("run.out"), contents("fresh.out"));
}

// pre_trelk knows its own files by their exact layout: one record per residue numbered from 1, as
// its writer makes them. A file that differs anywhere (a header, a renumbered or changed record,
// text after the last record) is some other file; an empty one, as an empty sequence gives, is its own.
TEST(PreTrelkRun, OnlyFilesOfItsOwnExactLayoutCountAsWrittenByIt) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\ny\nrun.out\n").status, -1);
  EXPECT_TRUE(written_by_pre_trelk("run.out", 3));
  const std::string own = contents("run.out");
  const std::string first = own.substr(0, own.find('\n') + 1);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a REMARK before the records", "REMARK\n" + own},
      {"a line after them", own + "END\n"},
      {"the first record left out", own.substr(first.size())},
      {"a blank after the last record", own.substr(0, own.size() - 1) + " \n"},
      {"model code 4", std::string(own).replace(66, 2, " 4")},
      {"a position with two decimals", std::string(own).replace(30, 8, "   1.00 ")},
      {"an unknown residue name", std::string(own).replace(17, 3, "XYZ")},
      {"a domain file", contents("run1.pdb")},
  };
  for (const auto& c : cases) {
    std::ofstream("other.pdb", std::ios::binary) << c.text;
    EXPECT_FALSE(written_by_pre_trelk("other.pdb", 3)) << c.what;
  }
  std::ofstream("empty.pdb");
  EXPECT_TRUE(written_by_pre_trelk("empty.pdb", 3));
}

// A full disk while the model is written (a file-size limit in a child process): the run stops
// with status 1 and a line on standard error naming the file and the system's reason, and the
// earlier model under that name is left whole, with no new file beside it. A new file of the
// output's name that a killed run left goes, and nothing else: not a new file of another name, nor
// a user's own file of the new file's length (".run.out.backup" went without a word).
TEST(PreTrelkRun, AFullDiskStopsTheRunAndLeavesTheEarlierModelWhole) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nrun.out\n").status, -1);
  const std::string earlier = contents("run.out");
  ASSERT_GT(earlier.size(), 400u);
  const std::string leftover = rt::new_file_name("run.out");
  std::ofstream(leftover) << "a killed run's\n";
  std::ofstream(rt::new_file_name("run.seq")) << "not pre_trelk's\n";
  for (const char* name : {".run.out.k1lLe", ".run.out.k1lLed", ".run.out.backup", ".run.out.v2fine"})
    std::ofstream(name) << "not a new file's name\n";
  std::vector<std::string> names = folder_names();
  std::erase(names, leftover);
  const LimitedRun run = run_with_file_size_limit("run\n0\ny\nrun.out\n", 400);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, " Error writing run.out: File too large; the model is not written\n");
  EXPECT_EQ(contents("run.out"), earlier);
  EXPECT_EQ(folder_names(), names);
}

// Guards: pre_trelk replaced a model that korvel6 wrote under its output name during its run, both
// runs ending with exit 0. The name is checked again as the model takes it: another program's file
// put there at that instant stays and the run stops naming it (status 1, nothing beside it);
// another pre_trelk run's model is replaced, the last run's whole model staying.
TEST(PreTrelkRun, AFileAnotherProgramPutsUnderTheOutputNameMeanwhileStays) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nother.out\n").status, -1);
  const std::string korvel_model = "REMARK Project description:   a korvel6 run\nREMARK Discog:    0.10000\n";
  for (const std::string& planted : {korvel_model, contents("other.out")}) {
    SCOPED_TRACE(planted);
    std::filesystem::remove("run.out");
    rt::new_files::set_before_taking_name([&planted](const std::string& path) {
      std::ofstream("planted") << planted;
      std::filesystem::rename("planted", path);
    });
    const ErrorOutput standard_error;
    const Session run("run\n0\ny\nrun.out\n");
    rt::new_files::set_before_taking_name(nullptr);
    if (planted == korvel_model) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(standard_error.text(),
                " Error writing run.out: another program wrote it during the run; the model is not written\n");
      EXPECT_EQ(contents("run.out"), planted);
    } else {
      EXPECT_EQ(run.status, -1) << run.screen;
      EXPECT_TRUE(written_by_pre_trelk("run.out", 3));
      EXPECT_NE(contents("run.out"), planted);
    }
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"other.out", "run.out", "run.seq", "run1.pdb", "run2.pdb"}));
  }
}

namespace {

// A whole pre_trelk run on the fixture, as its main makes it, writing its model to init.pdb.
int run_on_init_pdb() {
  const FixedClock clock;
  Console console("run\n2\nrun1\nrun2\nn\ninit.pdb\n");
  const char* args[] = {"pre_trelk"};
  return pre_trelk_main(1, args);
}

// Storms of twenty runs started together on one output name, init.pdb (over no file in the first,
// over the last one's model in the others): every run ends with exit 0, and the name holds one
// run's whole model with nothing beside it, whether the runs meet or, on a busy machine, some run
// after others.
void expect_storms_write_every_model(int storms) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nalone.out\n").status, -1);  // what each run writes (one clock)
  const std::function<int()> run = run_on_init_pdb;
  for (int storm = 0; storm < storms; ++storm) {
    SCOPED_TRACE(storm);
    const std::vector<testkit::ChildOutcome> ended = testkit::run_together(std::vector<std::function<int()>>(20, run));
    ASSERT_EQ(ended.size(), 20u);
    for (const testkit::ChildOutcome& outcome : ended) {
      EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << outcome.said;
      EXPECT_EQ(outcome.said, "");
    }
    EXPECT_EQ(contents("init.pdb"), contents("alone.out"));
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"alone.out", "init.pdb", "run.seq", "run1.pdb", "run2.pdb"}));
  }
}

// A run held with its model written beside the name init.pdb (its new file, locked) until a second
// run on the name has ended: the second run leaves that new file, both end with exit 0, and the
// name holds one run's whole model with nothing beside it.
void expect_a_run_to_leave_the_new_file_of_another() {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nalone.out\n").status, -1);  // what each run writes (one clock)
  const std::vector<std::string> before = folder_names();
  testkit::ChildRun holding(testkit::held_before_taking_name("init.pdb", run_on_init_pdb), "pre_trelk writing init.pdb");
  ASSERT_TRUE(holding.held());
  const std::vector<std::string> writing = folder_names();
  ASSERT_EQ(writing.size(), before.size() + 1);  // its new file
  const testkit::ChildOutcome other = testkit::run_in_child(run_on_init_pdb, "a second pre_trelk on init.pdb");
  EXPECT_EQ(other.exit_status(), 0) << other.said;
  EXPECT_EQ(other.said, "");
  std::vector<std::string> expected = writing;
  expected.push_back("init.pdb");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_names(), expected);
  EXPECT_EQ(contents("init.pdb"), contents("alone.out"));
  const testkit::ChildOutcome ran = holding.finish();
  EXPECT_EQ(ran.exit_status(), 0) << ran.said;
  EXPECT_EQ(ran.said, "");
  EXPECT_EQ(contents("init.pdb"), contents("alone.out"));
  expected = before;
  expected.push_back("init.pdb");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_names(), expected);
}

}  // namespace

// Guards: of runs on one output name, one ended with " Error writing init.pdb: No such file or
// directory; the model is not written": another run's clean-up of a killed run's new file had
// removed the new file it was writing (expect_a_run_to_leave_the_new_file_of_another).
TEST(PreTrelkRun, ARunLeavesTheNewFileOfAnotherRunOnItsOutputName) { expect_a_run_to_leave_the_new_file_of_another(); }

// Guards: on bindfs (a FUSE mount) a new file, made and locked under its first name, took its
// hidden name by a hard link, which the lock does not follow there: the clean-up of another run on
// the name removed it, and the run failed with " Error writing init.pdb: Device or resource busy;
// the model is not written". It takes its name by a rename, which the lock follows.
TEST(PreTrelkRun, OnBindfsARunLeavesTheNewFileOfAnotherRunOnItsOutputName) {
  const testkit::OnBindfs bindfs;
  if (!bindfs.missing().empty()) GTEST_SKIP() << bindfs.missing();
  expect_a_run_to_leave_the_new_file_of_another();
}

// Guards: a run whose model had taken its name kept the model's lock while it flushed the folder
// to disk, so that a second run on the name met the lock, waited for the flush and, after two
// seconds of a slow disk, stopped as if another program had written the name. The lock goes once
// the name is taken: a run held at that flush holds up no other run on the name, and both end with
// exit 0.
TEST(PreTrelkRun, ARunFlushingItsFolderHoldsUpNoOtherRunOnItsOutputName) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nalone.out\n").status, -1);  // what each run writes (one clock)
  testkit::ChildRun holding(testkit::held_before_flushing_folder(".", run_on_init_pdb), "pre_trelk flushing its folder");
  ASSERT_TRUE(holding.held());
  EXPECT_EQ(contents("init.pdb"), contents("alone.out"));
  const testkit::ChildOutcome other = testkit::run_in_child(run_on_init_pdb, "a second pre_trelk on init.pdb");
  EXPECT_EQ(other.exit_status(), 0) << other.said;
  EXPECT_EQ(other.said, "");
  const testkit::ChildOutcome ran = holding.finish();
  EXPECT_EQ(ran.exit_status(), 0) << ran.said;
  EXPECT_EQ(ran.said, "");
  EXPECT_EQ(contents("init.pdb"), contents("alone.out"));
}

// Guards: of twenty runs started together on one output name, one to four ended with " Error
// writing init.pdb: No such file or directory; the model is not written": each run's clean-up of
// a killed run's new file had removed the new files that the others were writing. Now every run
// ends with exit 0, and the name holds one run's whole model with nothing beside it: over no file,
// and over an earlier model.
TEST(PreTrelkRun, TwentyRunsOnOneOutputNameAllWriteTheirModel) { expect_storms_write_every_model(2); }

// The same storm where the file system makes no file without a name (FUSE FAT, bindfs): there a new
// file was made under its marked name and locked an instant later, and another run's clean-up in
// that instant took it (1 of 260 runs: " Error writing init.pdb: No such file or directory"). It is
// now made under a name that no clean-up takes while it is new, locked, and only then renamed:
// every run ends with exit 0 and nothing is left beside the name.
TEST(PreTrelkRun, TwentyRunsOnOneOutputNameWhereNoFileIsMadeWithoutANameAllWriteTheirModel) {
  const testkit::NoUnnamedFiles no_unnamed_files;
  expect_storms_write_every_model(3);
}

// The same storm on bindfs (a FUSE mount), where 200 of 640 runs in storms of 20 failed with " Error
// writing init.pdb: Device or resource busy; the model is not written": their new files took their
// hidden names by a hard link, which the lock does not follow there, and the clean-ups of the
// others removed them. They take their names by a rename: every run ends with exit 0.
TEST(PreTrelkRun, TwentyRunsOnOneOutputNameOnBindfsAllWriteTheirModel) {
  const testkit::OnBindfs bindfs;
  if (!bindfs.missing().empty()) GTEST_SKIP() << bindfs.missing();
  expect_storms_write_every_model(2);
}

// Guards: a folder whose file system takes no lock (ENOLCK, ENOSYS, EOPNOTSUPP) was taken as
// locked without a word, and a lock that failed otherwise (EIO) the same. Now the run writes its
// model and says once on the screen that runs on the name are not kept apart, also where a lock
// does not follow a file from one name to another; a lock that fails otherwise stops the run,
// naming the folder and the reason, and the earlier model stays.
TEST(PreTrelkRun, AFolderWithoutLocksIsSaidAndAFailingLockStopsTheRun) {
  write_fixture();
  std::filesystem::create_directory("out");
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\nout/init.pdb\n").status, -1);
  const std::string earlier = contents("out/init.pdb");
  const std::string folder = (std::filesystem::current_path() / "out").string();
  for (const int error : {ENOLCK, ENOSYS, EOPNOTSUPP, EIO, rt::locks_stay_behind}) {
    SCOPED_TRACE(rt::lock_reason(error));
    const bool goes_on = error != EIO;
    const std::string warning =
        "  Warning: runs started together in " + folder + " are not kept apart: " + rt::lock_reason(error) + "\n";
    const std::string before = contents("out/init.pdb");
    const bool staying = error == rt::locks_stay_behind;
    const testkit::FailingLocks failing(staying ? 0 : error);
    const testkit::LocksStayBehind locks_stay_behind(staying);
    const ErrorOutput standard_error;
    const Session run("run\n0\ny\nout/init.pdb\n");
    if (goes_on) {
      EXPECT_EQ(run.status, -1) << run.screen;
      EXPECT_NE(run.screen.find(warning), std::string::npos) << run.screen;
      EXPECT_EQ(run.screen.find(warning), run.screen.rfind(warning));
      EXPECT_EQ(standard_error.text(), "");
      EXPECT_TRUE(written_by_pre_trelk("out/init.pdb", 3));
      EXPECT_NE(contents("out/init.pdb"), earlier);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(standard_error.text(), " Error locking the folder " + folder + ": Input/output error\n");
      EXPECT_EQ(run.screen.find("Warning: runs started together"), std::string::npos);
      EXPECT_EQ(contents("out/init.pdb"), before);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("out")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"init.pdb"});
  }
}

// Guards: the model was not flushed to disk before it took its name, so that after a failing node
// the name could hold an empty file though the run ended with exit 0. A flush that fails is a write
// error: the run stops naming the file and the reason, and the earlier model stays whole under the
// name with nothing beside it.
TEST(PreTrelkRun, AModelWhoseFlushFailsStopsTheRunAndTheEarlierModelStays) {
  write_fixture();
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\ninit.pdb\n").status, -1);
  const std::string earlier = contents("init.pdb");
  const testkit::FailingFlushes flushes(
      [](const std::string& path) { return testkit::is_new_file_of(path, "init.pdb") ? EIO : 0; });
  const ErrorOutput standard_error;
  const Session run("run\n0\ny\ninit.pdb\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(standard_error.text(), " Error writing init.pdb: Input/output error; the model is not written\n");
  EXPECT_EQ(contents("init.pdb"), earlier);
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"init.pdb", "run.seq", "run1.pdb", "run2.pdb"}));
}

// pre_trelk takes no argument: --help (or -h) shows how to run it and where its manual is, without
// asking anything; an option or any other argument is refused naming it. Either ends the program
// at once (status 0 or 1) and writes nothing in the folder.
TEST(PreTrelkRun, HelpAndAnyOtherArgumentEndTheProgramWritingNothing) {
  testkit::expect_command_line_ends(
      "pre_trelk", "usage: pre_trelk",
      [](std::vector<const char*> args) {
        args.insert(args.begin(), "pre_trelk");
        Console console("protein\n0\nY\nrun\n");  // answers it must not read
        ErrorOutput standard_error;
        testkit::CommandLineRun r;
        r.status = pre_trelk_main(static_cast<int>(args.size()), args.data());
        r.out = console.take();
        r.err = standard_error.text();
        return r;
      },
      {{{"protein.seq"}, "unexpected argument protein.seq"}});
}

// Lock and flush faults, each told as it is: a lock that fails (EIO) at the check of the output
// name or at the claim on the earlier model as the model takes the name stops the run naming the
// reason, the earlier model staying; a folder that cannot be flushed to disk once the model took
// its name stops the run (status 1) saying that the model is written but its folder not flushed,
// the model in place.
TEST(PreTrelkRun, LockAndFlushFaultsAreToldAsTheyAre) {
  write_fixture();
  ASSERT_EQ(Session("run\n0\ny\nnew.out\n").status, -1);  // the model each run below writes
  const std::string model = contents("new.out");
  std::filesystem::remove("new.out");
  ASSERT_EQ(Session("run\n2\nrun1\nrun2\nn\ninit.pdb\n").status, -1);
  const std::string earlier = contents("init.pdb");
  ASSERT_NE(model, earlier);
  const std::string folder = std::filesystem::current_path().string();
  const struct {
    const char* fault;
    std::function<std::shared_ptr<void>()> make;
    std::string said;
    bool written;  // init.pdb holds the run's model
  } cases[] = {
      {"a lock at the check of the output name", [] { return std::make_shared<testkit::FailingLocks>(EIO, 1); },
       " Error locking the folder " + folder + ": Input/output error\n", false},
      {"a lock at the claim on the earlier model",
       [] { return std::make_shared<testkit::FailingClaims>("init.pdb", EIO); },
       " Error writing init.pdb: Input/output error; the model is not written\n", false},
      {"the folder's flush once the model took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("init.pdb", EIO); },
       " init.pdb is written, but its folder could not be flushed to disk: Input/output error; after a power cut it "
       "may hold the earlier file\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::ofstream("init.pdb") << earlier;
    const ErrorOutput standard_error;
    int status = 0;
    {
      const std::shared_ptr<void> fault = c.make();
      status = Session("run\n0\ny\ninit.pdb\n").status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(standard_error.text(), c.said);
    EXPECT_EQ(contents("init.pdb"), c.written ? model : earlier);
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"init.pdb", "run.seq", "run1.pdb", "run2.pdb"}));
  }
}
