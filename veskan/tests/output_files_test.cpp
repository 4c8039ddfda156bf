// Whole veskan runs around their output files: result names that would replace the input or a
// file that no veskan run wrote, the earlier result set of a prefix, outputs that cannot be
// written (a full disk), the dummy-atom radius the Bessel tables serve and prax files without
// rows; and the layouts by which veskan knows its own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "log_file.hpp"
#include "new_files.hpp"
#include "pdb_writer.hpp"
#include "result_files.hpp"
#include "run_veskan.hpp"
#include "veskan_main.hpp"

using namespace veskan;
namespace fs = std::filesystem;

namespace {

const std::string sphere = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/sphere25.out";

// A short annealing given as the interactive answers.
std::string quick(int seed = 7) { return short_schedule("3.0", 6, 3, 600, false, seed); }

// Every entry of the working folder with the bytes of its regular files ("<folder>" and
// "<other>" for the rest).
std::map<std::string, std::string> folder_state() {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    state[name] = entry.is_directory() ? "<folder>" : entry.is_regular_file() ? contents(name) : "<other>";
  }
  return state;
}

void copy_sphere(const std::string& name) { fs::copy_file(sphere, name, fs::copy_options::overwrite_existing); }

const char* const result_suffixes[] = {".in", ".fir", ".fit", "-0.pdb", "-1.pdb", ".log"};

// The sphere's prax file with every line holding key replaced by line, written as name.
void sphere_with(const std::string& name, const std::string& key, const std::string& line) {
  std::ifstream source(sphere);
  std::ofstream out(name);
  for (std::string text; std::getline(source, text);) out << (text.find(key) != std::string::npos ? line : text) << "\n";
}

// A run, as veskan's main makes it, in a child process whose files may not grow beyond limit bytes
// (a full disk, or a batch system's limit with SIGXFSZ at its default action: the program makes
// the limit a write error): its status and standard error.
Outcome run_veskan_with_file_limit(const std::vector<std::string>& args, const std::string& input, rlim_t limit) {
  Outcome outcome;
  int channel[2];
  if (pipe(channel) != 0) return outcome;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const rlimit bound{limit, limit};
    std::signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &bound);
    std::ostringstream out, err;
    std::istringstream in(input);
    rt::set_standard_output(&out);
    rt::set_standard_error(&err);
    rt::set_standard_input(&in);
    std::vector<std::string> all = {"veskan"};
    all.insert(all.end(), args.begin(), args.end());
    const int status = veskan_main(all);
    const std::string report = std::to_string(status) + "\n" + err.str();
    const ssize_t written = write(channel[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  close(channel[1]);
  std::string report;
  const testkit::WaitClock::time_point deadline = testkit::deadline_after();
  testkit::read_within(channel[0], report, deadline, nullptr, "the report of a veskan run under a file-size limit");
  close(channel[0]);
  const int wait_status = testkit::wait_child(child, deadline, "a veskan run under a file-size limit");
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
  const std::size_t end = report.find('\n');
  outcome.status = end == std::string::npos ? -1 : std::stoi(report.substr(0, end));
  outcome.err = end == std::string::npos ? report : report.substr(end + 1);
  return outcome;
}

}  // namespace

// Guards: a result name that is the input (by name or by a hard link), a user's own file, a folder
// or a pipe under a result name was replaced, destroyed or silently skipped; quiet mode hid why.
TEST(VeskanOutputs, NamesThatWouldReplaceAnotherFileAreRefusedBeforeTheRun) {
  const testkit::TimeLimit limit("the open of model.fit, a FIFO that a fault would open and wait at");
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string input;
    std::string line;
    bool log_held = false;  // another process holds the lock of model.log, as a run writing it does
  };
  const Case cases[] = {
      {"input named as the fit", [] { copy_sphere("model.fit"); }, "model.fit",
       " error: output file is the input file: model.fit"},
      {"input named as the answers", [] { copy_sphere("model.in"); }, "model.in",
       " error: output file is the input file: model.in"},
      {"input named as the model", [] { copy_sphere("model-1.pdb"); }, "model-1.pdb",
       " error: output file is the input file: model-1.pdb"},
      {"input named as the log", [] { copy_sphere("model.log"); }, "model.log",
       " error: output file is the input file: model.log"},
      {"hard link to the input", [] { copy_sphere("data.out"); ASSERT_EQ(link("data.out", "model.fir"), 0); },
       "data.out", " error: output file is the input file: model.fir"},
      {"user's own model",
       [] {
         std::ofstream("model-1.pdb") << "HEADER    MY OWN MODEL\n"
                                         "ATOM      1  CA  ALA A   1       0.000   0.000   0.000  1.00  0.00\n"
                                         "END\n";
         copy_sphere("data.out");
       },
       "data.out", " error: output file exists and was not written by veskan: model-1.pdb"},
      {"user's own log", [] { std::ofstream("model.log") << "notes of my own\n"; copy_sphere("data.out"); },
       "data.out", " error: output file exists and was not written by veskan: model.log"},
      // Guards: the log of a korvel6 run that is writing it was taken for another veskan run's.
      {"another program's log being written",
       [] {
         std::ofstream("model.log") << "   === KORVEL06  started at           12-Dec-2026   11:30:07\n";
         copy_sphere("data.out");
       },
       "data.out", " error: output file exists and was not written by veskan: model.log", true},
      {"folder named as the answers", [] { fs::create_directory("model.in"); copy_sphere("data.out"); }, "data.out",
       " error: output name is a folder: model.in"},
      {"pipe named as the fit", [] { ASSERT_EQ(mkfifo("model.fit", 0600), 0); copy_sphere("data.out"); }, "data.out",
       " error: output name is not a regular file: model.fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const auto before = folder_state();
    std::optional<testkit::LockHolder> writer;
    if (c.log_held) {
      ASSERT_TRUE(writer.emplace("model.log").holding());
    }
    const Outcome o = run_veskan({"--mode=fast", "--quiet", "--prefix=model", c.input});
    writer.reset();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.line + "\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(folder_state(), before);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  }
}

// Guards: an unfinished run left the earlier run's fits and answers beside its own model and log,
// so that it looked finished; veskan refused to replace its own earlier results.
TEST(VeskanOutputs, EarlierResultSetGoesAndAnUnfinishedRunHasNoFir) {
  ASSERT_EQ(run_veskan({"--prefix=u", sphere}, quick(7)).status, 0);
  for (const char* suffix : result_suffixes) ASSERT_TRUE(fs::exists(std::string("u") + suffix)) << suffix;
  // A second run of the prefix replaces every result of the first; without solvent output the
  // earlier solvent file goes too.
  const std::string first_fir = contents("u.fir");
  ASSERT_EQ(run_veskan({"--prefix=u", "--omit-solvent", sphere}, quick(8)).status, 0);
  EXPECT_FALSE(fs::exists("u-0.pdb"));
  EXPECT_NE(contents("u.fir"), first_fir);
  for (const char* suffix : {".in", ".fir", ".fit", "-1.pdb", ".log"}) EXPECT_TRUE(fs::exists(std::string("u") + suffix));
  // A run that stops after its checks (a full disk at its per-step model): the folder holds its
  // log and no result of the earlier run.
  const Outcome stopped = run_veskan_with_file_limit({"--prefix=u", sphere}, quick(9), 8192);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, " error: cannot write u-1.pdb: File too large\n");
  const auto state = folder_state();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : state) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"u.log"}));
  EXPECT_EQ(state.at("u.log").substr(0, state.at("u.log").find('\n')), log_entry_line("veskan", "r3709"));
}

// Guards: the check before the annealing created the result names themselves (an empty file at a
// dangling link's target), and passed a prefix of 244 characters whose names fit while the new
// files beside them do not: the run removed the earlier results, then stopped with "File name too
// long". The check now makes the move of the write; a link under a result name is replaced by the
// run's file; and a run clears the new files that a killed run left beside its results, and
// nothing else (a user's ".m.fir.backup" beside m.fir went without a word).
TEST(VeskanOutputs, TheCheckMakesTheWritesMoveAndARunClearsAKilledRunsNewFiles) {
  const std::string prefix(244, 'p');
  for (const char* suffix : {".fit", "-1.pdb"}) std::ofstream(prefix + suffix);  // a killed run's, empty
  copy_sphere("data.out");
  const auto before = folder_state();
  const Outcome refused = run_veskan({"--mode=fast", "--quiet", "--prefix=" + prefix, "data.out"});
  EXPECT_EQ(refused.status, 1);
  // Each name that cannot be written is named whole, with the reason (PREFIX.in still fits).
  std::string lines;
  for (const char* suffix : {".fir", ".fit", "-0.pdb", "-1.pdb", ".log"})
    lines += " error: one or more output files not writeable: " + prefix + suffix + ": File name too long\n";
  EXPECT_EQ(refused.err, lines);
  EXPECT_EQ(folder_state(), before);

  fs::create_symlink("gone/v.fit", "v.fit");
  const std::vector<std::string> leftovers = {rt::new_file_name("v.fir"), rt::new_file_name("v-1.pdb"),
                                              rt::new_file_name("v.in"), rt::new_file_name("v.fit"),
                                              rt::new_file_name("v.log")};
  const std::vector<std::string> others = {".v.fir.Ab12C",   rt::new_file_name("w.fir"),
                                           ".v-0.pdb.Ab_2Cd",          ".v.fir.backup",  ".v-1.pdb.v2fine",
                                           ".v.in.000000"};
  for (const std::vector<std::string>& names : {leftovers, others})
    for (const std::string& name : names) std::ofstream(name) << "a killed run's\n";
  const Outcome o = run_veskan({"--prefix=v", sphere}, quick());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(fs::exists("gone"));
  EXPECT_FALSE(fs::is_symlink("v.fit"));
  EXPECT_TRUE(written_by_veskan("v.fit", result_kind::fit));
  std::vector<std::string> hidden;
  for (const auto& [name, bytes] : folder_state())
    if (name.front() == '.') hidden.push_back(name);
  std::vector<std::string> kept = others;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(hidden, kept);
}

// Guards: veskan replaced a fit file that korvel6 wrote under its result name during its run (a
// korvel6 run beside it on comple-1.fit), both runs ending with exit 0. The name is checked again
// as each result takes it: another program's file put there at that instant stays and the run
// stops naming it (status 1); another veskan run's file is replaced, the last run's staying.
TEST(VeskanOutputs, AFileAnotherProgramPutsUnderAResultNameMeanwhileStays) {
  const struct {
    const char* planted;
    int status;
  } cases[] = {
      {" sExp iExp Err iFit // ChiExp =   1.20\n 0.01000   0.100000E+03   0.100000E+01   0.100000E+03\n", 1},
      {"    0.1000E-01    0.1000E+03    0.1000E+03\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.planted);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    rt::new_files::set_before_taking_name([&c](const std::string& path) {
      if (path != "m.fit") return;
      std::ofstream("planted") << c.planted;
      fs::rename("planted", path);
    });
    const Outcome o = run_veskan({"--prefix=m", sphere}, quick());
    rt::new_files::set_before_taking_name(nullptr);
    EXPECT_EQ(o.status, c.status) << o.err;
    if (c.status == 1) {
      EXPECT_EQ(o.err, " error: cannot write m.fit: another program wrote it during the run\n");
      EXPECT_EQ(contents("m.fit"), c.planted);
      EXPECT_FALSE(fs::exists("m.fir"));  // written last: the run is not finished
    } else {
      EXPECT_TRUE(written_by_veskan("m.fit", result_kind::fit));
      EXPECT_NE(contents("m.fit"), c.planted);
    }
    for (const auto& [name, bytes] : folder_state()) EXPECT_NE(name.front(), '.') << name;
  }
}

// Guards: a run refused by a check of its data or settings (a model too large, no radius of
// gyration) had already removed the earlier run's result set and replaced its log.
TEST(VeskanOutputs, RunRefusedByACheckLeavesTheEarlierResultSetWhole) {
  ASSERT_EQ(run_veskan({"--prefix=model", sphere}, quick()).status, 0);
  sphere_with("huge.out", "Maximum characteristic size:", "  Maximum characteristic size: 90000");
  sphere_with("rg0.out", "Real space Rg:", "  Real space Rg: 0.0");
  // Each input with the start of its refusal.
  const std::map<std::string, std::string> refusals = {
      {"huge.out", " error: a fit grid of "},
      {"rg0.out", " error: expected radius of gyration is not a positive number; check the prax file\n"},
  };
  const auto before = folder_state();
  for (const char* suffix : result_suffixes) ASSERT_TRUE(before.contains(std::string("model") + suffix)) << suffix;
  for (const auto& [input, line] : refusals) {
    SCOPED_TRACE(input);
    const Outcome o = run_veskan({"--mode=fast", "--prefix=model", input});
    EXPECT_EQ(o.status, 1);
    // The refusal is all the run shows: no log was opened.
    EXPECT_EQ(o.err.substr(0, line.size()), line);
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(folder_state(), before);
  }
}

// Guards: a number of knots above the limit (1e9 answered, or the default of a huge particle) was
// taken at its question and refused only after all the questions; a preset's was refused only
// after the result names had been checked.
TEST(VeskanOutputs, TooManyKnotsAreRefusedAtTheQuestionAndAPresetsAtOnce) {
  sphere_with("huge.out", "Maximum characteristic size:", "  Maximum characteristic size: 90000");
  const std::string knots_line = " error: a fit grid of ";
  // No question asks the knots of a preset: the refusal comes before any check of the result names.
  const Outcome preset = run_veskan({"--mode=slow", "--prefix=no/such/dir/m", "huge.out"});
  EXPECT_EQ(preset.status, 1);
  EXPECT_EQ(preset.err.substr(0, knots_line.size()), knots_line);
  EXPECT_NE(preset.err.find(" knots exceeds the limit of 4096: "), std::string::npos) << preset.err;
  EXPECT_EQ(preset.err.find('\n'), preset.err.size() - 1) << preset.err;
  EXPECT_EQ(preset.out, "");
  // The question's default from the data is over the limit: Enter is refused as a typed answer.
  const Outcome asked = run_veskan_piped({"--prefix=m", "huge.out"}, "3.0\n\n\n\n");
  EXPECT_EQ(asked.status, 1);
  const std::regex refused(
      " Refused answer \"([0-9]+)\": not an integer from 3 to 4096\n"
      " Refused answer \"\\1\" at the question: Number of knots in the curve to fit\\? \\[3-4096\\]\n");
  EXPECT_TRUE(std::regex_match(asked.err, refused)) << asked.err;
  EXPECT_EQ(asked.out.find("Refused"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : folder_state()) names.push_back(name);
  EXPECT_EQ(names, std::vector<std::string>{"huge.out"});
}

// Guards: a full disk ended the run with status 2 and "close failed: write error" naming no file,
// left results cut short, and quiet mode hid the report.
TEST(VeskanOutputs, FullDiskStopsTheRunNamingTheFileAndLeavesNoPartialResult) {
  struct Case {
    rlim_t limit;
    const char* file;
  };
  // The log passes 1 kB early; the particle model (about 28 kB) and the solvent model (about
  // 66 kB) of this run come later.
  const Case cases[] = {{1024, "f.log"}, {8192, "f-1.pdb"}, {40000, "f-0.pdb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome o = run_veskan_with_file_limit({"--quiet", "--prefix=f", sphere}, quick(), c.limit);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, " error: cannot write " + std::string(c.file) + ": File too large\n");
    // No finished-looking result set and no file cut short: whatever result is there is whole.
    EXPECT_FALSE(fs::exists("f.fir"));
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      const auto kind = name == "f.log"      ? result_kind::log
                        : name == "f.in"     ? result_kind::answers
                        : name == "f.fit"    ? result_kind::fit
                        : name.ends_with(".pdb") ? result_kind::pdb
                                             : result_kind::fir;
      EXPECT_TRUE(name == "f.log" || name == "f.in" || name == "f.fit" || name == "f-0.pdb" || name == "f-1.pdb")
          << name;
      EXPECT_TRUE(written_by_veskan(name, kind)) << name;
      fs::remove(entry.path());
    }
  }
}

// Guards: no result was flushed to disk before it took its name, so that after a failing node
// PREFIX.fir (the mark of a finished run) could stand empty under its name. A flush that fails is
// a write error naming the file: the file does not take its name (nothing is left beside it), and
// of a failing PREFIX.fir no result set looks finished; a log whose flush at its close fails stops
// the run too.
TEST(VeskanOutputs, AFlushToDiskThatFailsStopsTheRunNamingTheFile) {
  for (const char* file : {"f.fir", "f-1.pdb", "f.log"}) {
    SCOPED_TRACE(file);
    const bool log = std::string(file) == "f.log";
    const testkit::FailingFlushes flushes([file, log](const std::string& path) {
      return (log ? path == file : testkit::is_new_file_of(path, file)) ? EIO : 0;
    });
    const Outcome o = run_veskan({"--quiet", "--prefix=f", sphere}, quick());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, " error: cannot write " + std::string(file) + ": Input/output error\n");
    EXPECT_EQ(fs::exists("f.fir"), log);
    for (const auto& entry : fs::directory_iterator(".")) {
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
      fs::remove(entry.path());
    }
  }
}

// Lock and flush faults, each told as it is: a lock that fails (EIO) at the claim on the model of an
// earlier step as the next one takes its name stops the run naming the file and the reason, with
// no PREFIX.fir. A folder that cannot be flushed to disk once a result took its name stops the run
// (status 1) saying that the result is written but its folder not flushed: the result stays in
// place, PREFIX.fir too when it is the one, and the log does not end with "Log closed".
TEST(VeskanOutputs, LockAndFlushFaultsAreToldAsTheyAre) {
  const std::string unflushed = " is written, but its folder could not be flushed to disk: Input/output error; after "
                                "a power cut it may hold the earlier file\n";
  const struct {
    const char* fault;
    std::function<std::shared_ptr<void>()> make;
    std::string said;
    std::vector<std::string> left;  // the results the run leaves, each whole
  } cases[] = {
      {"the folder's flush once the new log took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("f.log", EIO); },
       " error: f.log is made, but its folder could not be flushed to disk: Input/output error; after a power cut "
       "it may hold the earlier file\n",
       {"f.log"}},
      {"a lock at the claim on f-1.pdb", [] { return std::make_shared<testkit::FailingClaims>("f-1.pdb", EIO); },
       " error: cannot write f-1.pdb: Input/output error\n", {"f-1.pdb", "f.log"}},
      {"the folder's flush once f-1.pdb took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("f-1.pdb", EIO); }, " error: f-1.pdb" + unflushed,
       {"f-1.pdb", "f.log"}},
      {"the folder's flush once f.fir took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("f.fir", EIO); }, " error: f.fir" + unflushed,
       {"f-0.pdb", "f-1.pdb", "f.fir", "f.fit", "f.in", "f.log"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    Outcome o;
    {
      const std::shared_ptr<void> fault = c.make();
      o = run_veskan({"--quiet", "--prefix=f", sphere}, quick());
    }
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.said);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
    if (fs::exists("f-1.pdb")) {
      EXPECT_TRUE(written_by_veskan("f-1.pdb", result_kind::pdb));
    }
    if (fs::exists("f.fir")) {
      EXPECT_TRUE(written_by_veskan("f.fir", result_kind::fir));
    }
    const std::string log = contents("f.log");
    EXPECT_EQ(log.find("Log closed"), std::string::npos) << log;
    for (const std::string& name : left) fs::remove(name);
  }
}

// Guards: a dummy-atom radius of 1.2e39 was taken and the annealing waited at a PAUSE for "go".
// (A radius beyond the limit is refused: see the refused answers of ConsoleAnswers.)
TEST(VeskanOutputs, RadiusBeyondTheBesselTablesIsRefusedAndTheLimitIsServed) {
  const Outcome o = run_veskan({"--prefix=b", sphere}, short_schedule("163.3", 4, 2, 200));
  ASSERT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("Dummy atom radius? [1.0-163.3] [Angstrom] (default: 1.00)"), std::string::npos);
  EXPECT_NE(contents("b-1.pdb").find("Dummy atom radius             :    163.300"), std::string::npos);
  // A preset radius beyond the limit (a prax file of a huge particle) stops the run before the
  // annealing.
  sphere_with("huge.out", "Maximum characteristic size:", "  Maximum characteristic size: 10000.0");
  const Outcome preset = run_veskan({"--mode=fast", "--prefix=h", "huge.out"});
  EXPECT_EQ(preset.status, 1);
  EXPECT_EQ(preset.out, "");
  EXPECT_EQ(preset.err,
            " error: a dummy atom radius of 359.0 Angstrom exceeds 163.3 Angstrom, the largest whose Bessel tables "
            "can be computed for s up to 0.3000 1/Angstrom; give a smaller dummy atom radius\n");
  EXPECT_FALSE(fs::exists("h-1.pdb"));
}

// Guards: a prax file with a header and no rows gave only "error reading file", or a run whose
// target was zero everywhere.
TEST(VeskanOutputs, PraxFileWithoutRowsNamesWhatIsMissing) {
  std::ifstream source(sphere);
  std::vector<std::string> lines;
  for (std::string line; std::getline(source, line);) lines.push_back(line);
  auto write_lines = [&](const std::string& name, std::size_t from, std::size_t to) {
    std::ofstream out(name);
    for (std::size_t i = from; i < to; ++i) out << lines[i] << "\n";
  };
  const auto pr_header = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                           return l.find("P(R)") != std::string::npos;
                         }) - lines.begin();
  write_lines("header.out", 0, 8);            // properties and the curve header line
  write_lines("no_pr.out", 0, pr_header);     // curve rows, no p(r) block
  const struct {
    const char* file;
    const char* line;
  } cases[] = {
      {"header.out", " header.out: no curve rows (a block of rows S J EXP ERROR J REG I REG)\n"},
      {"no_pr.out", " no_pr.out: no p(r) rows (a block of rows R P(R) ERROR)\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = run_veskan({"--mode=fast", "--prefix=p", c.file});
    EXPECT_EQ(o.status, 1) << c.file;
    EXPECT_EQ(o.err, c.line);
    EXPECT_EQ(o.out, "") << c.file;
    for (const char* suffix : result_suffixes) EXPECT_FALSE(fs::exists(std::string("p") + suffix)) << suffix;
  }
}

// Guards: a file of another layout taken for veskan's (and replaced), or veskan's own per-step
// model, fit or answers file taken for a foreign one (and the next run refused); an empty file
// under any result name (a run stopped before its first line) refused, though it holds nothing.
TEST(ResultFiles, KnownByTheirExactLayout) {
  const std::string atom = pdb_atom_line(1, "ATOM  ", 'B', 2, phase_particle, -3.0, 0.5, 12.25);
  const std::string ter = pdb_ter_line(2, 'B', 3);
  std::string answers;
  for (const std::string_view description : answers_descriptions)
    answers += write_in_line("1", description) + "\n";
  const std::string fir_header = "   sExp  |  iExp |  Err | iFit(+Const) | SQRT(Chi)=   8.250\n";
  const std::string fit_row = "    0.5085E-02    0.6524E+05    0.6519E+05\n";
  const std::string fir_row = "    0.7627E-01    0.3011E+05    0.3032E+03    0.3032E+05\n";
  const struct {
    const char* what;
    result_kind kind;
    std::string text;
    bool ours;
  } cases[] = {
      {"per-step model", result_kind::pdb, atom + "\n" + ter + "\n", true},
      {"final model", result_kind::pdb,
       "REMARK 265 \nREMARK 265  SOFTWARE USED    : veskan (r3709)\n" + atom + "\n" + ter + "\n", true},
      {"empty phase", result_kind::pdb, "TER       1      ASP     2\n", true},
      {"another program's remarks", result_kind::pdb, "REMARK 265  SOFTWARE USED    : other\n" + atom + "\n" + ter + "\n",
       false},
      {"other atoms", result_kind::pdb, "HETATM    1  O   HOH A   1       0.000   0.000   0.000  1.00 20.00\n" + ter + "\n",
       false},
      {"model without its closing TER", result_kind::pdb, atom + "\n", false},
      {"log", result_kind::log, log_entry_line("veskan", "r3709") + "\nanything\n", true},
      {"other log", result_kind::log, "veskan r3709\n", false},
      {"empty log", result_kind::log, "", true},
      {"answers", result_kind::answers, answers, true},
      {"answers short of a line", result_kind::answers, answers.substr(0, answers.rfind('\n', answers.size() - 2) + 1),
       false},
      {"fit", result_kind::fit, fit_row + fit_row, true},
      {"empty fit", result_kind::fit, "", true},
      {"fit with a fourth column", result_kind::fit, fit_row.substr(0, 42) + "    0.1000E+01\n", false},
      {"fir", result_kind::fir, fir_header + fir_row, true},
      {"fir without its header", result_kind::fir, fir_row, false},
      {"empty fir", result_kind::fir, "", true},
      {"empty answers", result_kind::answers, "", true},
      {"empty model", result_kind::pdb, "", true},
      {"a blank line", result_kind::fir, "\n", false},
  };
  for (const auto& c : cases) {
    std::ofstream("file") << c.text;
    EXPECT_EQ(written_by_veskan("file", c.kind), c.ours) << c.what;
  }
}

// Guards: a file under the log name that could not be read was taken for veskan's empty log (and
// replaced). As root every regular file reads, so the paths here cannot be opened at all: a
// dangling link, a path through a regular file, a missing file.
TEST(ResultFiles, ALogThatCannotBeReadIsNotTakenForAnEmptyOne) {
  std::ofstream("file") << "notes\n";
  ASSERT_EQ(symlink("missing.log", "dangling.log"), 0);
  for (const char* path : {"dangling.log", "file/model.log", "missing.log"})
    EXPECT_FALSE(written_by_veskan(path, result_kind::log)) << path;
  std::ofstream("empty.log");
  EXPECT_TRUE(written_by_veskan("empty.log", result_kind::log));
}
