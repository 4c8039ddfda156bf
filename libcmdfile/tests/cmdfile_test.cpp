// The command-file module: ordinal words, the message buffer, the error file of both endings,
// the guarded run, the record-by-record reading of the command file, real answers held to their
// ranges, and the first evaluation refused when it is not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "../../libscat/tests/console.hpp"
#include "askans.hpp"
#include "cmdfile.hpp"
#include "fatal.hpp"
#include "freeform.hpp"
#include "logfiles.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "identificator.hpp"
#include "ordinals.hpp"
#include "realanswers.hpp"
#include "result_names.hpp"
#include "runresults.hpp"
#include "runanswers.hpp"
#include "schedule.hpp"
#include "terminal.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace fs = std::filesystem;
using cmdfile::CommandFile;
using cmdfile::FatalPath;

namespace {

// The test's own folder, the working folder: files go by plain names, short enough for the command
// file's limits wherever the temporary folders are.
class Folder {
 public:
  std::string file(const std::string& name) const { return name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
};

std::string fatal_file(const std::string& message) {
  return "  KorVel --E- Fatal error running the program\n " + message + "\n";
}

}  // namespace

TEST(Ordinals, Words) {
  const std::pair<int, const char*> cases[] = {{1, "1-st"},   {2, "2-nd"},   {3, "3-rd"},   {4, "4-th"},
                                               {10, "10-th"}, {11, "11-th"}, {12, "12-th"}, {13, "13-th"},
                                               {21, "21-st"}, {22, "22-nd"}, {23, "23-rd"}, {45, "45-th"},
                                               {101, "101-st"}, {111, "111-th"}};
  for (const auto& [i, word] : cases) EXPECT_EQ(cmdfile::ordinal(i), word) << i;
  const auto words = cmdfile::ordinal_words();
  ASSERT_EQ(words.size(), 45u);
  EXPECT_EQ(words.front(), "1-st");
  EXPECT_EQ(words.back(), "45-th");
}

TEST(FatalPath, MessageBuffer) {
  FatalPath fatal("korvel.err", "KorVel");
  EXPECT_EQ(fatal.message(), std::string(80, ' '));
  fatal.set_message("Different angular axes");
  EXPECT_EQ(fatal.message(), "Different angular axes" + std::string(58, ' '));
  // A longer text stays whole: a line names its files whole, never cut inside a letter. A short one
  // is blank-filled to 80 characters, a UTF-8 letter counting one.
  fatal.set_message(std::string(90, 'x'));
  EXPECT_EQ(fatal.message(), std::string(90, 'x'));
  std::string cjk;
  for (int k = 0; k < 26; ++k) cjk += "\xE6\xBC\xA2";
  fatal.set_message(" Error opening data file " + cjk + ".dat");
  EXPECT_EQ(fatal.message(), " Error opening data file " + cjk + ".dat" + std::string(25, ' '));
  fatal.set_message(std::string(79, 't') + cjk);
  EXPECT_EQ(fatal.message(), std::string(79, 't') + cjk);
}

TEST(FatalPath, ErrorFiles) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  FatalPath fatal(err, "KorVel");
  fatal.write_normal_termination();
  EXPECT_EQ(contents(err), "  Normal termination\n\n");
  // The fatal path replaces the earlier report whole.
  fatal.set_message("Different angular axes");
  EXPECT_THROW(fatal.stop(), cmdfile::FatalStop);
  EXPECT_EQ(contents(err), fatal_file("Different angular axes"));
  FatalPath pandor(folder.file("pandor.err"), "Pandor");
  EXPECT_THROW(pandor.stop("Different angular axes"), cmdfile::FatalStop);
  EXPECT_EQ(contents(folder.file("pandor.err")),
            "  Pandor --E- Fatal error running the program\n Different angular axes\n");
  fatal.remove_error_file();
  EXPECT_FALSE(fs::exists(err));
}

// Guards: the error file replaced whatever stood under its name at the end of the run. It replaces
// the report that stood there when the run started (or named its error file), its own, or an empty
// file; a file another program wrote there during the run stays, neither removed with the earlier
// report nor replaced: the report goes to standard error with the reason, and a completed run
// stops.
TEST(FatalPath, AFileAnotherProgramWritesUnderTheErrorFilesNameStays) {
  Folder folder;
  const std::string err = folder.write("korvel.err", " Normal termination\n\n");  // an earlier run's
  FatalPath fatal(err, "KorVel");
  std::ostringstream standard_error;
  rt::set_standard_error(&standard_error);
  EXPECT_EQ(fatal.run([&] {
    fatal.remove_error_file();
    EXPECT_FALSE(fs::exists(err));
    folder.write("korvel.err", "another program's\n");
    fatal.remove_error_file();
    fatal.write_normal_termination();
  }), 1);
  rt::set_standard_error(nullptr);
  EXPECT_EQ(contents(err), "another program's\n");
  EXPECT_EQ(standard_error.str(),
            "  Cannot write the error file " + err + ": another program wrote it during the run\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);  // no new file beside it
}

TEST(FatalPath, GuardedRun) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  FatalPath fatal(err, "KorVel");
  const std::string step = " Error reading number of subunits in command file";
  struct Case {
    const char* what;
    std::function<void()> body;
    int status;
    std::string message;  // of the error file, none when empty
  };
  // A stop with a text of its own reports that text, not the step that was running before it;
  // the end of the answers keeps the step, which names the question.
  const Case cases[] = {
      {"completed", [] {}, 0, ""},
      {"fatal path", [&] { fatal.stop(); }, 1, step},
      {"library stop", [] { rt::stop(" Error: recompute amplitudes with lower LM or NS"); }, 1,
       " Error: recompute amplitudes with lower LM or NS"},
      {"library stop with status 2", [] { rt::stop(" LOAPDB -E- too many atoms", 2); }, 1,
       " LOAPDB -E- too many atoms"},
      {"library stop without text", [] { rt::stop(); }, 1, step},
      {"end of the answers", [] { throw EndOfAnswers(" ASKNAM -E- End of input while waiting for an answer."); }, 1,
       step},
      {"stop with status 0", [] { rt::stop("", 0); }, 0, ""},
      {"other failure", [] { throw std::length_error("too long"); }, 1, " Run stopped: too long"},
  };
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  for (const auto& c : cases) {
    fs::remove(err);
    fatal.set_message(step);
    std::ostringstream standard_error;
    rt::set_standard_error(&standard_error);
    EXPECT_EQ(fatal.run(c.body), c.status) << c.what;
    rt::set_standard_error(nullptr);
    EXPECT_EQ(fs::exists(err), !c.message.empty()) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(contents(err), fatal_file(c.message)) << c.what;
      EXPECT_EQ(standard_error.str(), fatal_file(c.message)) << c.what;  // the same lines on the screen
    } else {
      EXPECT_EQ(standard_error.str(), "") << c.what;
    }
  }
  rt::set_standard_output(nullptr);
  EXPECT_NE(screen.str().find(" LOAPDB -E- too many atoms"), std::string::npos);
}

// An error file that cannot be written: the fatal lines still reach standard error, with the line
// that says why the file is missing; at the normal termination it stops the run as the fatal
// path does.
TEST(FatalPath, ErrorFileThatCannotBeWritten) {
  Folder folder;
  for (const std::string& err : {folder.file("missing/korvel.err"), folder.write("plain", "x") + "/korvel.err"}) {
    FatalPath fatal(err, "KorVel");
    std::ostringstream standard_error;
    rt::set_standard_error(&standard_error);
    EXPECT_THROW(fatal.stop(" Error opening log file x.log"), cmdfile::FatalStop);
    EXPECT_THROW(fatal.write_normal_termination(), cmdfile::FatalStop);
    rt::set_standard_error(nullptr);
    const std::string said = standard_error.str();
    EXPECT_EQ(said.rfind(fatal_file(" Error opening log file x.log") + "  Cannot write the error file " + err + ": ", 0),
              0u)
        << said;
    // Once for the fatal path, once for the normal termination.
    const std::string cannot = "  Cannot write the error file " + err + ": ";
    EXPECT_NE(said.find(cannot), said.rfind(cannot)) << said;
    EXPECT_FALSE(fs::exists(err));
  }
}

// The log opens over no file, over an earlier log of the same program or over an empty file (a
// run stopped before its first line: nothing to lose); any other file of that name that is no log
// (data, a blank line, a folder) is refused with a line naming it.
TEST(LogName, OnlyAnEarlierLogIsReplaced) {
  Folder folder;
  const char* start = "  === KORVEL06  started at         ";
  struct Case {
    const char* name;
    const char* text;  // the file's contents; nullptr: no file
    bool refused;
  };
  const Case cases[] = {
      {"new.log", nullptr, false},
      {"earlier.log", "   === KORVEL06  started at           12-Dec-2026   18:00:00\n Computation mode\n", false},
      {"crlf.log", "   === KORVEL06  started at           12-Dec-2026   18:00:00\r\n", false},
      {"complex.dat", "Construct 1-3\n0.01 10 1\n", true},
      {"empty.log", "", false},
      {"blank.log", "\n", true},
      {"notes.log", "notes\n   === KORVEL06  started at\n", true},
  };
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    if (c.text) folder.write(c.name, c.text);
    const std::string refusal = cmdfile::log_name_refusal(path, start, 3);
    EXPECT_EQ(refusal, c.refused ? " Log file " + path + " exists and is not a log: give another name" : "") << c.name;
  }
  fs::create_directories(folder.file("folder.log"));
  EXPECT_NE(cmdfile::log_name_refusal(folder.file("folder.log"), start, 3), "");
  EXPECT_NE(cmdfile::log_name_refusal("/dev/zero", start, 3), "");  // refused without reading it
  EXPECT_FALSE(rt::unit_is_open(3));
}

TEST(CommandFile, OpenFailures) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  FatalPath fatal(err, "KorVel");
  CommandFile file(fatal);
  // Every refusal names the command file whole: a missing one, one whose name is longer than the 72
  // characters of its text (refused, not cut to some other file's name, and never cut inside a
  // letter), and one named with a control character, shown as its byte.
  std::string long_letters = "a";
  for (int k = 0; k < 72; ++k) long_letters += "\xC3\xA9";
  std::string letters = "a";
  for (int k = 0; k < 67; ++k) letters += "\xC3\xA9";
  const std::string too_long = ": the name is longer than 72 characters";
  const struct {
    std::string name;
    std::string shown;  // the name as shown, and why it is refused
  } refused[] = {
      {"missing.cmd", "missing.cmd: No such file or directory"},
      {std::string(73, 'c'), std::string(73, 'c') + too_long},
      {long_letters, long_letters + too_long},
      {"run\x01.cmd", "run\\x01.cmd: the name holds a control character"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.shown);
    if (row.name != "missing.cmd") folder.write(row.name, "3\n");
    EXPECT_THROW(file.open(row.name), cmdfile::FatalStop);
    EXPECT_EQ(contents(err), fatal_file(" Error opening command file " + row.shown));
    EXPECT_TRUE(rt::is_valid_utf8(contents(err)));
  }
  EXPECT_THROW(file.open(""), cmdfile::FatalStop);
  // 72 characters of two bytes each fit: the name counts letters, not bytes.
  folder.write(letters + ".cmd", "3\n");
  EXPECT_NO_THROW(file.open(letters + ".cmd"));
  file.close();
}

TEST(CommandFile, ReadsRecordByRecord) {
  Folder folder;
  FatalPath fatal(folder.file("korvel.err"), "KorVel");
  const std::string name = folder.write(
      "run.cmd",
      "refinement_of_complex.log\r\n"
      "\n   \r\n"
      "  2  ! two subunits\n"
      "1,3 extra words\n"
      "3.5 4.5\n"
      "-2.5e1; minus twenty-five\n"
      "yes\n"
      "abcdefghijklmnopqrstuvwxyz0123456789\n");
  CommandFile file(fatal);
  file.open(name);
  EXPECT_EQ(file.name(), name);
  EXPECT_EQ(file.read_name(25, "log"), "refinement_of_complex.log");
  int n = 0;
  file.read(n, "subunits");
  EXPECT_EQ(n, 2);
  int first = 0, last = 0;
  file.read(first, last, "construct");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  double x = 0.0;
  file.read(x, "alpha");
  EXPECT_EQ(x, 3.5);
  file.read(x, "beta");
  EXPECT_EQ(x, -25.0);
  EXPECT_EQ(file.read_choice([](std::string_view a) { return first_letter_choice(a, "NY"); }, "fixed"), 1);
  EXPECT_EQ(file.read_name(36, "alms"), "abcdefghijklmnopqrstuvwxyz0123456789");
  file.close();
}

// A number record is read as the console reads that number, from the record up to its first blank
// or tab: a comma or semicolon after it is dropped, a whole number may be written as a real without
// a fraction; a range's two numbers are read as the console reads them.
TEST(CommandFile, NumbersAreReadAsTheConsoleReadsThem) {
  const std::pair<const char*, int> wholes[] = {{"2", 2},   {"2,", 2},     {"2;", 2},     {"2.", 2},
                                                {"2.0", 2}, {"3e0", 3},    {"+3", 3},     {"2 7", 2},
                                                {"2\t7", 2}, {"  2, x", 2}, {"2;; 5", 2}, {",", 0}};
  const std::pair<const char*, double> reals[] = {{"0.5", 0.5},  {"0.5,", 0.5}, {"-17.5;", -17.5}, {"1e1", 10.0},
                                                  {"2.5 7", 2.5}, {"15.", 15.0}, {"1.5-3", 1.5e-3}, {",", 0.0}};
  const std::tuple<const char*, int, int> ranges[] = {{"1 3", 1, 3},   {"1,3", 1, 3},      {"1;3", 1, 3},
                                                      {"1\t3", 1, 3},  {" 2, 3 ", 2, 3},   {"1.0 3e0", 1, 3},
                                                      {"1 3 extra", 1, 3}};
  std::string text;
  for (const auto& [record, value] : wholes) text += record + std::string("\n");
  for (const auto& [record, value] : reals) text += record + std::string("\n");
  for (const auto& [record, first, last] : ranges) text += record + std::string("\n");
  Folder folder;
  FatalPath fatal(folder.file("korvel.err"), "KorVel");
  CommandFile file(fatal);
  file.open(folder.write("run.cmd", text));
  for (const auto& [record, value] : wholes) {
    int i = -1;
    file.read(i, "whole");
    EXPECT_EQ(i, value) << record;
  }
  for (const auto& [record, value] : reals) {
    double x = -1.0;
    file.read(x, "real");
    EXPECT_DOUBLE_EQ(x, value) << record;
  }
  for (const auto& [record, first, last] : ranges) {
    int i = -1, j = -1;
    file.read(i, j, "range");
    EXPECT_EQ(i, first) << record;
    EXPECT_EQ(j, last) << record;
  }
  file.close();
}

// A record that cannot be used stops the run with one line: the step's text (or the reason of the
// refusal), the command file, the line number and the record as it stands, its control bytes shown;
// "end of file" where the file ends before a record that is needed.
TEST(CommandFile, FailedReadsStopNamingTheLineAndTheRecord) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  const std::string step = " Error reading number of subunits in command file";
  const std::string construct = "Error reading first & last subunits in 1-st construct";
  const std::string unread =
      " Record left unread (the records do not match the questions) in command file run.cmd, line ";
  struct Case {
    std::string records;
    std::function<void(CommandFile&)> read;
    std::string message;
  };
  int i = 0, j = 0;
  double x = 0.0;
  const std::string long_name(100, 'n');
  const std::string point = "; write a decimal point, not a comma";
  const ChoiceOf yes_or_no = [](std::string_view answer) { return first_letter_choice(answer, "YN"); };
  const Case cases[] = {
      {"", [&](CommandFile& f) { f.read(i, step); }, step + " run.cmd, line 1: end of file"},
      {"\n  \r\n", [&](CommandFile& f) { f.read(x, " Error reading Alpha in command file"); },
       " Error reading Alpha in command file run.cmd, line 3: end of file"},
      {"\n\ttwo \r\n", [&](CommandFile& f) { f.read(i, step + " "); }, step + " run.cmd, line 2: \"\ttwo \""},
      {"1.5\n", [&](CommandFile& f) { f.read(i, construct); },
       construct + " in command file run.cmd, line 1: \"1.5\""},
      {"1\n2\n", [&](CommandFile& f) { f.read(i, j, construct); }, construct + " in command file run.cmd, line 1: \"1\""},
      {"1\nx.dat\n",
       [&](CommandFile& f) {
         f.read(i, step);
         f.read_name(30, " Error reading data file name in command file");
         f.refuse(" Error reading angular units in command file ");
       },
       " Error reading angular units in command file run.cmd, line 2: \"x.dat\""},
      {"3\n", [&](CommandFile& f) { f.read(i, step), f.refuse(" Number of subunits should not exceed 2"); },
       " Number of subunits should not exceed 2 in command file run.cmd, line 1: \"3\""},
      {"\n a_name_of_thirty_one_characters\n",
       [&](CommandFile& f) { f.read_name(30, " Error reading data file name in command file "); },
       " File name longer than 30 characters in command file run.cmd, line 2: \" a_name_of_thirty_one_characters\""},
      {long_name + "\n", [&](CommandFile& f) { f.read_name(30, "names"); },
       " File name longer than 30 characters in command file run.cmd, line 1: \"" + long_name.substr(0, 80) + "...\""},
      {"1\n\x01\n", [&](CommandFile& f) { f.read(i, step), f.read(i, step); },
       " Control character in command file run.cmd, line 2: \"\\x01\""},
      {std::string("2\0x\n", 4), [&](CommandFile& f) { f.read(i, step); },
       " Control character in command file run.cmd, line 1: \"2\\0x\""},
      // A number is read as the console reads it: a decimal comma is no number (the line says to
      // write a point), a whole number has no fraction, a value is never left empty, and a range
      // needs both its numbers.
      {"2,5\n", [&](CommandFile& f) { f.read(i, step); }, step + " run.cmd, line 1: \"2,5\"" + point},
      {" 0,5 \n", [&](CommandFile& f) { f.read(x, " Error reading Alpha in command file"); },
       " Error reading Alpha in command file run.cmd, line 1: \" 0,5 \"" + point},
      {"-17,5 degrees\n", [&](CommandFile& f) { f.read(x, " Error reading X in command file"); },
       " Error reading X in command file run.cmd, line 1: \"-17,5 degrees\"" + point},
      {"x,5\n", [&](CommandFile& f) { f.read(x, " Error reading X in command file"); },
       " Error reading X in command file run.cmd, line 1: \"x,5\""},
      // A choice refused says what the record answers and how.
      {"0\n",
       [&](CommandFile& f) { f.read_choice(yes_or_no, " Error reading answer in command file", "; give Y or N"); },
       " Error reading answer in command file run.cmd, line 1: \"0\"; give Y or N"},
      {"2.5 subunits\n", [&](CommandFile& f) { f.read(i, step); }, step + " run.cmd, line 1: \"2.5 subunits\""},
      {"/\n", [&](CommandFile& f) { f.read(x, " Error reading Beta in command file"); },
       " Error reading Beta in command file run.cmd, line 1: \"/\""},
      {"1 2.5\n", [&](CommandFile& f) { f.read(i, j, construct); }, construct + " in command file run.cmd, line 1: \"1 2.5\""},
      {"1-3\n", [&](CommandFile& f) { f.read(i, j, construct); }, construct + " in command file run.cmd, line 1: \"1-3\""},
      {",3\n", [&](CommandFile& f) { f.read(i, j, construct); }, construct + " in command file run.cmd, line 1: \",3\""},
      // A record after the last one, a line typed twice or one too many, is left unread (a command
      // file has no comments).
      {"2\n15.0\n", [&](CommandFile& f) { f.read(i, step), f.refuse_unread_records(); }, unread + "2: \"15.0\""},
      {"2\n\n\n junk \r\n", [&](CommandFile& f) { f.read(i, step), f.refuse_unread_records(); },
       unread + "4: \" junk \""},
      {"2\n! note\n", [&](CommandFile& f) { f.read(i, step), f.refuse_unread_records(); }, unread + "2: \"! note\""},
      {"2\n\x01\n", [&](CommandFile& f) { f.read(i, step), f.refuse_unread_records(); }, unread + "2: \"\\x01\""},
  };
  for (const auto& c : cases) {
    folder.write("run.cmd", c.records);
    FatalPath fatal(err, "KorVel");
    CommandFile file(fatal);
    Console console("");
    ErrorOutput error_output;
    EXPECT_EQ(fatal.run([&] {
      file.open("run.cmd");
      c.read(file);
    }), 1) << c.records;
    EXPECT_EQ(contents(err), fatal_file(c.message)) << c.records;
    // Standard error and the screen say the same.
    EXPECT_EQ(error_output.err.str(), fatal_file(c.message)) << c.records;
    EXPECT_EQ(console.take(), c.message + "\n") << c.records;
  }
}

// After its last record a command file may hold blank records only (empty, blanks, tabs, CRs); any
// other stops the run (FailedReadsStopNamingTheLineAndTheRecord).
TEST(CommandFile, BlankRecordsAfterTheLastOneAreNoRecords) {
  Folder folder;
  for (const char* records : {"2\n", "2", "2\n\n  \t\r\n\r\n"}) {
    FatalPath fatal(folder.file("korvel.err"), "KorVel");
    CommandFile file(fatal);
    file.open(folder.write("run.cmd", records));
    int i = 0;
    file.read(i, " Error reading number of subunits in command file");
    EXPECT_NO_THROW(file.refuse_unread_records()) << records;
    file.close();
  }
}

// A construct's record holds its first and last as two whole numbers, parted by blanks, a comma or
// both. A third number is a decimal comma (1,5 67 was read as 1 to 5, 1,2 3 as 1 to 2): the run
// stops naming the command file, the line and the record, as at any record that does not read.
TEST(CommandFile, AConstructRecordWithAThirdNumberStopsTheRun) {
  const std::string construct = "Error reading first & last residues in 1-st costruct";
  const struct {
    const char* record;
    int first, last;  // 0, 0 when refused
  } cases[] = {{"1 2", 1, 2}, {"1,2", 1, 2}, {"1, 2", 1, 2}, {"1,5 67", 0, 0}, {"1,2 3", 0, 0}, {"1 3,0", 0, 0}};
  Folder folder;
  const std::string err = folder.file("pandor.err");
  for (const auto& c : cases) {
    folder.write("run.cmd", std::string("\n") + c.record + "\n");
    FatalPath fatal(err, "Pandor");
    CommandFile file(fatal);
    Console console("");
    ErrorOutput error_output;
    int first = 7, last = 8;
    const int status = fatal.run([&] {
      file.open("run.cmd");
      file.read(first, last, construct);
    });
    if (c.first > 0) {
      EXPECT_EQ(status, 0) << c.record;
      EXPECT_EQ(first, c.first) << c.record;
      EXPECT_EQ(last, c.last) << c.record;
      continue;
    }
    EXPECT_EQ(status, 1) << c.record;
    EXPECT_EQ(first, 7) << c.record;
    EXPECT_EQ(last, 8) << c.record;
    EXPECT_EQ(contents(err), "  Pandor --E- Fatal error running the program\n " + construct +
                                 " in command file run.cmd, line 2: \"" + c.record +
                                 "\"; a range is two whole numbers, first and last: a decimal comma parts a number in two\n");
  }
}

// Fit files as write_fit_file writes them, whatever the values (not finite, too wide for their
// fields, exponents of three digits), are known as fit files; a fit file edited by a line or a
// blank, or a file of another layout, is not (a user's file would be replaced as a result).
TEST(ResultLayouts, FitFilesOfAnyValuesAreKnownAndEditedOnesAreNot) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Values {
    double chi2;
    std::vector<double> s, intensity, weight, fit;
  };
  const Values written[] = {
      {1.44, {0.012, 0.0165}, {77095.8, 75746.4}, {1.7e-6, 1.8e-6}, {77085.7, 75922.1}},
      {nan, {0.01, 0.02}, {nan, -inf}, {0.0, 1.0}, {nan, inf}},
      {1e7, {123.456, -0.5}, {1e150, -1e-150}, {1e-300, 4.0}, {0.0, -2.5}},
  };
  // Each written over the one before: a fit file is its own program's to replace.
  const rt::ReplaceCheck own_fit = cmdfile::own_result(cmdfile::korvel_program, cmdfile::ResultKind::fit, {}, 4);
  for (const Values& v : written) {
    cmdfile::write_fit_file(4, "", "a.fit", v.chi2, 2, v.s.data(), v.intensity.data(), v.weight.data(), v.fit.data(),
                            own_fit);
    EXPECT_TRUE(cmdfile::is_fit_file("a.fit", 4)) << contents("a.fit");
  }
  cmdfile::write_fit_file(4, "", "a.fit", 1.44, 2, written[0].s.data(), written[0].intensity.data(),
                          written[0].weight.data(), written[0].fit.data(), own_fit);
  const std::string fit = contents("a.fit");
  const std::string header = fit.substr(0, fit.find('\n') + 1), rows = fit.substr(header.size());
  std::string tabbed = fit;
  tabbed[header.size() + 8] = '\t';
  std::string narrower = fit;
  narrower.erase(header.size() + 8, 1);
  for (const std::string& text : {fit + "my note\n", fit + "\n", header, rows, tabbed, narrower,
                                  "sExp iExp Err iFit // ChiExp =   1.20\n" + rows, std::string()}) {
    std::ofstream("b.fit") << text;
    EXPECT_FALSE(cmdfile::is_fit_file("b.fit", 4)) << text;
  }
  EXPECT_FALSE(cmdfile::is_fit_file("missing.fit", 4));
  EXPECT_FALSE(rt::unit_is_open(4));
}

// Guards: the chi values were written (10F8.5) without a blank between them: 8.28 and 10.70 gave
// "8.2794210.70031", 83.1 and 105.5 "83.10669********". Every value is shown whole and apart at any
// size, on the screen and in the log (" The best chi values:") and in the model's REMARK line
// alike: a value whose F8.5 field begins with a blank as before, any other after one blank in the
// width it needs; ten to a record. The fit file's first record keeps F6.2 for every value that
// fits it and shows a larger one whole.
TEST(ResultLayouts, ChiValuesAreShownWholeAndApartAtAnySize) {
  struct Case {
    std::vector<double> chi;
    std::string values;  // what follows the label
  } const cases[] = {
      {{0.5}, " 0.50000"},
      {{10.7}, " 10.70000"},
      {{105.5}, " 105.50000"},
      {{1133.0}, " 1133.00000"},
      {{8.2794213, 10.7003121}, " 8.27942 10.70031"},
      {{0.5, 10.7, 105.5, 1133.0, 83.1066923}, " 0.50000 10.70000 105.50000 1133.00000 83.10669"},
  };
  for (const Case& c : cases) {
    std::vector<double> chi2;
    for (const double chi : c.chi) chi2.push_back(chi * chi);
    EXPECT_EQ(cmdfile::chi_records(" The best chi values:", chi2),
              std::vector<std::string>{" The best chi values:" + c.values});
    EXPECT_EQ(cmdfile::chi_records("REMARK The best chi values:", chi2),
              std::vector<std::string>{"REMARK The best chi values:" + c.values});
  }
  // Ten to a record, an eleventh on a record of its own; none: the label alone.
  std::vector<double> eleven(11, 0.25);
  eleven[10] = 1133.0 * 1133.0;
  std::string ten = " The best chi values:";
  for (int k = 0; k < 10; ++k) ten += " 0.50000";
  EXPECT_EQ(cmdfile::chi_records(" The best chi values:", eleven),
            (std::vector<std::string>{ten, " The best chi values: 1133.00000"}));
  EXPECT_EQ(cmdfile::chi_records(" The best chi values:", {}), std::vector<std::string>{" The best chi values:"});
  // The fit file's first record, and the step record's goal and penalty.
  const std::pair<double, std::string> fits[] = {
      {0.5, "  0.50"}, {10.7, " 10.70"}, {105.5, "105.50"}, {1133.0, "1133.00"}};
  const double s[] = {0.01, 0.02}, intensity[] = {1.0, 2.0}, weight[] = {1.0, 1.0}, fitted[] = {1.0, 2.0};
  for (const auto& [chi, field] : fits) {
    cmdfile::write_fit_file(4, "", "a.fit", chi * chi, 2, s, intensity, weight, fitted, nullptr);
    const std::string fit = contents("a.fit");
    EXPECT_EQ(fit.substr(0, fit.find('\n')), " sExp iExp Err iFit // ChiExp = " + field);
    EXPECT_TRUE(cmdfile::is_fit_file("a.fit", 4)) << fit;
    fs::remove("a.fit");
  }
  EXPECT_EQ(cmdfile::step_record("", 2, 3.5, 30, 114, 1.0, 498.25131, 145.52178),
            " j:   2 T: 0.350E+01 Suc:    30 Eva:      114 CPU:  0.100E+01 F:498.2513 Pen: 145.5218");
  EXPECT_EQ(cmdfile::step_record("", 2, 3.5, 30, 114, 1.0, 9.5, 99.5),
            " j:   2 T: 0.350E+01 Suc:    30 Eva:      114 CPU:  0.100E+01 F: 9.5000 Pen: 99.5000");
}

// A plot is known by the layout of the SVG writer of the graphics windows; another program's SVG,
// an edited plot or a plot cut short is not.
TEST(ResultLayouts, PlotsAreKnownByTheSvgWritersLayout) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"512\" viewBox=\"0 0 640 512\">\n";
  const std::string title = "<title>Graphics Window</title>\n";
  const std::string body = "<rect x=\"0\" y=\"0\" width=\"640\" height=\"512\" fill=\"#ffffff\"/>\n";
  std::ofstream("a.svg") << head << title << body << "</svg>\n";
  EXPECT_TRUE(cmdfile::is_plot_file("a.svg", 4));
  std::string other_size = head;
  other_size.replace(other_size.find("0 0 640"), 7, "0 0 641");
  for (const std::string& text : {head + "<title>My plot</title>\n" + body + "</svg>\n",
                                  other_size + title + body + "</svg>\n", head + title + body,
                                  head + title + body + "my note\n</svg>\n", head + title + body + "</svg>\n\n",
                                  title + body + "</svg>\n"}) {
    std::ofstream("b.svg") << text;
    EXPECT_FALSE(cmdfile::is_plot_file("b.svg", 4)) << text;
  }
  EXPECT_FALSE(rt::unit_is_open(4));
}

// A log name is refused when a file under its model name or a fit file name of any curve number
// (a plot name too for korvel6) is not the program's own and not empty; names of other forms are
// left alone.
TEST(LogName, FilesUnderResultNamesOfAnyCurveNumberAreChecked) {
  const char* korvel = "  === KORVEL06  started at         ";
  const char* trelk = "  === TRELK08  started at         ";
  std::ofstream("notes.txt") << "my notes\n";
  for (const char* name : {"run-01.fit", "run-1.fits", "run-x.fit", "run.pdb.bak", "run-.fit", "run-1.dat"})
    fs::copy_file("notes.txt", name);
  EXPECT_EQ(cmdfile::log_name_refusal("run.log", korvel, 3), "");
  fs::copy_file("notes.txt", "run-1.svg");
  EXPECT_EQ(cmdfile::log_name_refusal("run.log", trelk, 3), "");
  EXPECT_EQ(cmdfile::log_name_refusal("run.log", korvel, 3),
            " Result file run-1.svg was not written by korvel6: give another log name");
  fs::remove("run-1.svg");
  fs::copy_file("notes.txt", "run-12.fit");
  EXPECT_EQ(cmdfile::log_name_refusal("run.log", trelk, 3),
            " Result file run-12.fit was not written by trelk8e: give another log name");
  fs::remove("run-12.fit");
  for (const char* name : {"run.pdb", "run-3.fit", "run-2.svg"}) std::ofstream{name};
  EXPECT_EQ(cmdfile::log_name_refusal("run.log", korvel, 3), "");
  fs::create_directories("sub");
  fs::copy_file("notes.txt", "sub/run.pdb");
  EXPECT_EQ(cmdfile::log_name_refusal("sub/run.log", korvel, 3),
            " Result file sub/run.pdb was not written by korvel6: give another log name");
  EXPECT_FALSE(rt::unit_is_open(3));
}

// Whether the result files can be written, found by making the move of the write: an existing
// file keeps its bytes, a missing one is not left behind, nothing is created at a link's target
// and nothing is left beside the names; a folder that does not exist, a folder path through a
// regular file, a folder or a pipe of the result's name, a name whose new file's name would be
// too long and a lock of the new file that fails (EIO) are each found, with why. A link (dangling
// or through a regular file) is replaced by the write, and passes; so does every name where the
// file system takes no lock.
TEST(ResultFiles, CanBeWrittenWithoutChangingAnything) {
  const testkit::TimeLimit limit("the open of run-2.fit, a FIFO that a fault would open and wait at");
  using Found = std::pair<std::string, std::string>;
  Folder folder;
  const std::string here = folder.file("");
  folder.write("run.pdb", "REMARK an earlier model\n");
  fs::create_symlink("gone/run-3.fit", "run-3.fit");
  fs::create_symlink("run.pdb/run-4.fit", "run-4.fit");
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb", "run-1.fit", "run-3.fit", "run-4.fit"}, here), Found());
  EXPECT_EQ(contents(folder.file("run.pdb")), "REMARK an earlier model\n");
  EXPECT_FALSE(fs::exists(folder.file("run-1.fit")));
  EXPECT_FALSE(fs::exists("gone"));
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb"}, folder.file("missing")),
            Found("run.pdb", "No such file or directory"));
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb"}, folder.file("run.pdb")), Found("run.pdb", "Not a directory"));
  const std::string long_name = std::string(245, 'r') + ".fit";
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb", long_name}, here), Found(long_name, "File name too long"));
  {
    const testkit::FailingLocks failing(EIO);
    EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb"}, here), Found("run.pdb", "Input/output error"));
  }
  {
    const testkit::FailingLocks none(ENOLCK);
    EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb", "run-1.fit"}, here), Found());
  }
  fs::create_directories(folder.file("run-2.fit"));
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb", "run-1.fit", "run-2.fit"}, here),
            Found("run-2.fit", "Is a directory"));
  EXPECT_FALSE(fs::exists(folder.file("run-1.fit")));
  fs::remove(folder.file("run-2.fit"));
  ASSERT_EQ(mkfifo(folder.file("run-2.fit").c_str(), 0600), 0);  // opened, it would wait for a reader
  EXPECT_EQ(cmdfile::result_file_not_writable({"run.pdb", "run-2.fit"}, here), Found("run-2.fit", "not a regular file"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"run-2.fit", "run-3.fit", "run-4.fit", "run.pdb"}));
  EXPECT_EQ(cmdfile::result_file_not_writable_message({"run.pdb", "Input/output error"}, "/data/run"),
            " Cannot create result file run.pdb in folder /data/run: Input/output error");
}

namespace {

// Answers of 0, below 0 and near the largest double against each range: on the console from a pipe
// a refused answer stops the run naming it and the question, the value left as it was; from the
// command file it ends the run with the refusal line.
TEST(RealAnswers, HeldToTheirRanges) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  FatalPath fatal(err, "KorVel");
  struct Case {
    const char* question;
    cmdfile::RealRange range;
    const char* answer;
    bool refused;
  };
  const Case cases[] = {
      {"Initial shift along X", cmdfile::position_range, "0", false},
      {"Initial shift along X", cmdfile::position_range, "-250.5", false},
      {"Initial shift along X", cmdfile::position_range, "1e308", true},
      {"Initial shift along X", cmdfile::position_range, "-999.999", false},
      {"Initial shift along X", cmdfile::position_range, "9999.999", false},
      {"Initial shift along X", cmdfile::position_range, "-1000", true},  // "-1000.000" fills no 8 columns
      {"Initial shift along X", cmdfile::position_range, "10000", true},
      {"Spatial step in angstroems", cmdfile::spatial_step_range, "0", false},
      {"Spatial step in angstroems", cmdfile::spatial_step_range, "-5", true},
      {"Angular step in degrees", cmdfile::angular_step_range, "360", false},
      {"Angular step in degrees", cmdfile::angular_step_range, "1e308", true},
      {"Angular step in degrees", cmdfile::angular_step_range, "-20", true},
      {"Cross penalty weight", cmdfile::parameter_range, "0", false},
      {"Cross penalty weight", cmdfile::parameter_range, "-1", true},
      {"Cross penalty weight", cmdfile::parameter_range, "1e308", true},
  };
  for (const Case& c : cases) {
    const std::string refusal = cmdfile::range_refusal(c.question, c.range);
    double value = c.range.low;
    Console console(std::string(c.answer) + "\n7\n");
    std::string stop;
    try {
      cmdfile::ask_real_in_range(c.question, value, c.range);
    } catch (const AnswerStop& s) {
      stop = s.text();
    }
    EXPECT_EQ(value, c.refused ? c.range.low : std::stod(c.answer)) << c.question << " " << c.answer;
    EXPECT_EQ(stop, c.refused ? rt::refused_answer_line(c.answer, c.question) : "") << c.answer;

    folder.write("run.cmd", std::string(c.answer) + "\n");
    CommandFile file(fatal);
    file.open(folder.file("run.cmd"));
    double read = 0.0;
    if (c.refused) {
      EXPECT_EQ(fatal.run([&] { cmdfile::read_real_in_range(file, c.question, read, " Error reading", c.range); }), 1);
      EXPECT_EQ(contents(err), fatal_file(refusal + " in command file run.cmd, line 1: \"" + c.answer + "\"")) << c.answer;
    } else {
      cmdfile::read_real_in_range(file, c.question, read, " Error reading", c.range);
      EXPECT_EQ(read, std::stod(c.answer));
    }
    file.close();
  }
  EXPECT_EQ(cmdfile::range_refusal("Initial shift along X", cmdfile::position_range),
            " Initial shift along X must lie between -999.999 and 9999.999");
}

// A default outside the range cannot be kept at the end of the input: the run stops instead of
// asking for ever.
TEST(RealAnswers, EndOfInputAtADefaultOutsideTheRangeStops) {
  Console console("");
  double value = -1.0;
  EXPECT_EQ(stop_status([&] { cmdfile::ask_real_in_range("Spatial step in angstroems", value, cmdfile::spatial_step_range); }),
            2);
}

// The schedule questions of both programs (korvel6 starts at 10, trelk8e at 1) at a terminal: a
// negative temperature and a factor outside 0..1 are refused with their lines naming the answer and
// asked again with the earlier value as the default, not the refused one; every value goes to the
// log. From a pipe the first refusal stops.
TEST(ScheduleAnswers, RefusedRealsKeepTheEarlierDefault) {
  struct Case {
    double t0;
    std::string typed;
    std::string shown;
    double taken_t0, taken_factor;
  };
  const std::string temperature = " Initial annealing temperature .......... <        ";
  const std::string factor = " Annealing schedule factor .............. <       0.9000 >: ";
  const auto factor_refused = [&](const char* answer) {
    return factor + " Annealing schedule factor must lie between 0.0 and 1.0: \"" + answer + "\"\n";
  };
  const std::string negative = " Annealing temperature should not be negative: \"-1\"\n";
  const Case cases[] = {
      {10.0, "-1\n\n\n\n\n\n\n", temperature + "10.00 >: " + negative + temperature + "10.00 >: " + factor, 10.0, 0.9},
      {1.0, "-1\n0\n\n\n\n\n\n", temperature + "1.000 >: " + negative + temperature + "1.000 >: " + factor, 0.0, 0.9},
      {1.0, "\n-0.5\n1.5\n0.5\n\n\n\n\n", factor_refused("-0.5") + factor_refused("1.5") + factor, 1.0, 0.5},
  };
  const auto ask = [](double t0) {
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    if (rt::open_unit(3, "run.log", options) != rt::ok) return cmdfile::AnnealingSchedule{};
    cmdfile::AnnealingSchedule s = cmdfile::default_schedule(true, 2, t0);
    cmdfile::schedule_answers(s, true, 6, 3);
    rt::close_unit(3);
    return s;
  };
  for (const Case& c : cases) {
    const testkit::TerminalRun run = testkit::run_at_terminal(
        [&] {
          const cmdfile::AnnealingSchedule s = ask(c.t0);
          rt::write_list(rt::output_unit, {"taken", s.t0, s.factor, s.maxiter});
          return 0;
        },
        c.typed);
    std::string screen = run.screen;
    screen.erase(std::remove(screen.begin(), screen.end(), '\r'), screen.end());
    EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    std::istringstream taken(screen.substr(screen.find("taken") + 5));
    double t0 = -1, factor_taken = -1;
    int maxiter = 0;
    taken >> t0 >> factor_taken >> maxiter;
    EXPECT_EQ(t0, c.taken_t0);
    EXPECT_EQ(factor_taken, c.taken_factor);
    EXPECT_EQ(maxiter, 10000);
    EXPECT_NE(contents("run.log").find(" Max # of annealing steps ............................... : 100\n"),
              std::string::npos);
  }
  Console console("-1\n0\n");
  cmdfile::AnnealingSchedule s = cmdfile::default_schedule(true, 2, 10.0);
  try {
    cmdfile::schedule_answers(s, true, 6, 6);
    ADD_FAILURE() << "no stop";
  } catch (const AnswerStop& stop) {
    EXPECT_EQ(stop.text(), " Refused answer \"-1\" at the question: Initial annealing temperature");
  }
  EXPECT_EQ(s.t0, 10.0);
}

TEST(FirstGoal, NotFiniteIsFatal) {
  Folder folder;
  const std::string err = folder.file("korvel.err");
  FatalPath fatal(err, "KorVel");
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const std::vector<std::string> ordinals = cmdfile::ordinal_words();
  struct Case {
    std::vector<double> chi2;
    double goal;
    std::string message;  // empty: no stop
  };
  const Case cases[] = {
      {{1.5, 2.5}, 2.0, ""},
      {{1.5, nan}, nan, " The chi value of the 2-nd curve is not a finite number"},
      {{inf, nan}, inf, " The chi value of the 1-st curve is not a finite number"},
      {{1.5, 2.5}, inf, " The initial goal value is not a finite number"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(err);
    if (c.message.empty()) {
      cmdfile::refuse_non_finite_goal(fatal, c.chi2, c.goal, ordinals);
      EXPECT_FALSE(std::filesystem::exists(err));
    } else {
      EXPECT_THROW(cmdfile::refuse_non_finite_goal(fatal, c.chi2, c.goal, ordinals), cmdfile::FatalStop);
      EXPECT_EQ(contents(err), fatal_file(c.message)) << c.message;
    }
  }
}

}  // namespace

// The identificator is cut from the log's file name, never from its folder, and the results go
// beside the log: a folder in the log name would otherwise name (and place) the results.
TEST(ProjectIdentificator, ComesFromTheFileNameAndTheResultsGoBesideTheLog) {
  struct Case {
    const char* log;
    const char* id;
    const char* model;
  };
  const Case cases[] = {{"out/run.log", "run", "out/run.pdb"},         {"/tmp/x/a/k.log", "k", "/tmp/x/a/k.pdb"},
                        {"complex.log", "comple", "comple.pdb"},       {"a/refinement.log", "refine", "a/refine.pdb"},
                        {"out/a.lg", "", "out/.pdb"},                  {"w/b/x.log  ", "x", "w/b/x.pdb"},
                        // Characters of a UTF-8 name, never a part of one; bytes of any other name.
                        {"a\u00e9\u00e9\u00e9\u00e9.log", "a\u00e9\u00e9\u00e9\u00e9", "a\u00e9\u00e9\u00e9\u00e9.pdb"},
                        {"d/\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.log", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                         "d/\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.pdb"},
                        {"\xff" "abcd\u00e9.log", "\xff" "abcd\xc3", "\xff" "abcd\xc3.pdb"}};
  for (const Case& c : cases) {
    EXPECT_EQ(cmdfile::project_identificator(c.log), c.id) << c.log;
    EXPECT_EQ(cmdfile::beside_log(c.log, cmdfile::project_identificator(c.log) + ".pdb"), c.model) << c.log;
  }
}
