// The console file chooser driven by scripted input in a temporary folder, with HOME and
// XDG_CONFIG_HOME pointed there: picks by number and by name, cancels, the end of input, refused
// answers (from a pipe and at a terminal), and a last-directory file that cannot be read or
// written. Also the filter items and name patterns.
#include "filedialog.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>
#include <sstream>

#include "child_process.hpp"
#include "directories.hpp"
#include "held_run.hpp"
#include "new_files.hpp"
#include "stop.hpp"
#include "terminal.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

namespace fs = std::filesystem;

const char* const filter = "Experimental data files (*.dat),*.dat;";

class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    home_ = rt::current_directory();
    root_ = fs::current_path();
    fs::create_directories(root_ / "data" / "sub");
    fs::create_directories(root_ / "other");
    for (const char* name : {"b.dat", "a.dat", "notes.txt", "C.DAT"}) touch(root_ / "data" / name);
    touch(root_ / "data" / "sub" / "deep.dat");
    touch(root_ / "other" / "o.dat");
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    rt::change_directory((root_ / "other").string());
  }
  void TearDown() override {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    rt::change_directory(home_);
    for (const auto& [name, value] : saved_env_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

  static void touch(const fs::path& p) { std::ofstream(p) << "x\n"; }
  fs::path ini() const { return root_ / "config" / "ombra" / "korvel.ini"; }
  std::string ini_text() const {
    std::ifstream in(ini());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir(const char* sub) const { return (root_ / sub).string() + "/"; }

  // Runs the chooser on the script; returns the screen transcript. The text of the stop of an
  // answer refused from the script (a pipe) goes to stopped_. With a run folder, the chooser of a
  // run started there.
  std::string choose(const std::string& script, std::string& DIR, std::string& NAME,
                     const char* title = "Contacts conditions file", const std::string& run_folder = "") {
    std::istringstream in(script);
    std::ostringstream out;
    rt::set_standard_input(&in);
    rt::set_standard_output(&out);
    stopped_.clear();
    try {
      if (run_folder.empty())
        ASKNAMQW(4, "korvel", title, filter, DIR, NAME);
      else
        choose_file(4, "korvel", title, filter, DIR, NAME, run_folder);
    } catch (const rt::Stop& s) {
      stopped_ = s.text();
    }
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    return out.str();
  }
  // The stop line of an answer refused at the chooser titled "Contacts conditions file": the answer
  // as such lines show it (a long one, a path in the test's folder, cut at 80 characters).
  static std::string refused(const std::string& answer) {
    return " Refused answer \"" + rt::shown_text(answer) + "\" at the question: Contacts conditions file";
  }

  std::string home_;
  fs::path root_;
  std::string stopped_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

// Before the first choice there is no last-directory file: no warning that it cannot be entered.
TEST_F(Chooser, FirstRunPicksByNumberAndRemembersTheDirectory) {
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, 'x');
  const std::string shown = choose("2\n", DIR, NAME);
  const std::string want = "\nContacts conditions file\n\n"
                           " Directory: " + dir("data") + "\n"
                           " Files of type: Experimental data files(*.dat)\n"
                           "    1  C.DAT\n"
                           "    2  a.dat\n"
                           "    3  b.dat\n"
                           " Number or name of the file (empty line to cancel):   Working directory: " + dir("data") + "\n"
                           "  File to be opened: a.dat\n";
  EXPECT_EQ(shown, want);
  EXPECT_EQ(NAME, rt::fixed_text(30, "a.dat"));
  EXPECT_EQ(DIR, rt::fixed_text(512, dir("data")));
  EXPECT_EQ(rt::current_directory() + "/", dir("data"));
  EXPECT_EQ(ini_text(), dir("data") + "\n");
}

TEST_F(Chooser, TheRememberedDirectoryIsWhereTheNextChoiceStarts) {
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, ' ');
  choose("sub/deep.dat\n", DIR, NAME);
  EXPECT_EQ(NAME, rt::fixed_text(30, "deep.dat"));
  EXPECT_EQ(DIR, rt::fixed_text(512, dir("data/sub")));
  EXPECT_EQ(ini_text(), dir("data/sub") + "\n");
  // A later call starts in the remembered folder, whatever DIR and the working directory are.
  rt::change_directory(dir("other"));
  DIR = rt::fixed_text(512, dir("other"));
  const std::string shown = choose("../b.dat\n", DIR, NAME);
  EXPECT_EQ(shown.find("Cannot change to last"), std::string::npos);
  EXPECT_NE(shown.find(" Directory: " + dir("data/sub") + "\n Files of type: Experimental data files(*.dat)\n"
                                                          "    1  deep.dat\n"),
            std::string::npos);
  EXPECT_EQ(NAME, rt::fixed_text(30, "b.dat"));
  EXPECT_EQ(DIR, rt::fixed_text(512, dir("data")));
  // An absolute path picks that file.
  choose((root_ / "other" / "o.dat").string() + "\n", DIR, NAME);
  EXPECT_EQ(NAME, rt::fixed_text(30, "o.dat"));
  EXPECT_EQ(ini_text(), dir("other") + "\n");
}

TEST_F(Chooser, ARelativeStartingDirectoryIsSavedAsAnAbsoluteOne) {
  rt::change_directory(root_.string());
  std::string DIR = rt::fixed_text(512, "data/./sub/..");
  std::string NAME(30, ' ');
  const std::string shown = choose("a.dat\n", DIR, NAME);
  EXPECT_NE(shown.find(" Directory: " + dir("data") + "\n"), std::string::npos);
  EXPECT_EQ(DIR, rt::fixed_text(512, dir("data")));
  EXPECT_EQ(ini_text(), dir("data") + "\n");
}

// From a pipe an answer the chooser refuses is said why and stops the run at once, naming it.
TEST_F(Chooser, CancelEndOfInputAndRefusedAnswersLeaveNoChoice) {
  struct Case {
    const char* script;
    const char* said;     // the line the chooser ends with ("" for none)
    const char* refused;  // the answer the stop names, nullptr for none
  } const cases[] = {
      {"\n", "", nullptr},
      {"   \n", "", nullptr},
      {"", "\n", nullptr},
      {"7\n", " No file 7 in the list\n", "7"},
      {"0\n", " No file 0 in the list\n", "0"},
      {"missing.dat\n1\n", " No such file: missing.dat\n", "missing.dat"},
      {"sub\n", " No such file: sub\n", "sub"},
      {"a.dat\x01\n", " The answer holds a control character: \"a.dat\\x01\"\n", "a.dat\\x01"},
  };
  for (const Case& c : cases) {
    std::string DIR = rt::fixed_text(512, dir("data"));
    std::string NAME(30, 'x');
    const std::string shown = choose(c.script, DIR, NAME);
    const std::string prompt = "(empty line to cancel): ";
    ASSERT_NE(shown.find(prompt), std::string::npos);
    EXPECT_EQ(shown.substr(shown.find(prompt) + prompt.size()), c.said) << c.script;
    EXPECT_EQ(stopped_, c.refused ? refused(c.refused) : "") << c.script;
    EXPECT_EQ(NAME, std::string(30, ' ')) << c.script;
    EXPECT_FALSE(fs::exists(ini())) << c.script;
    EXPECT_EQ(rt::current_directory() + "/", dir("other"));
  }
}

// At a terminal the chooser says why it refuses an answer, naming it (cut to 80 characters with
// "..." when longer), and a name longer than the text that holds it with that text's length; the
// caller asks again.
TEST_F(Chooser, AtATerminalARefusedAnswerIsSaidWhy) {
  const std::string long_name(1000, 'q'), thirty_one = std::string(27, 'l') + ".dat";
  touch(root_ / "data" / thirty_one);
  const std::pair<std::string, std::string> cases[] = {
      {thirty_one + "\n", " File name longer than 30 characters: \"" + thirty_one + "\"\n"},
      {"7\n", " No file 7 in the list\n"},
      {"missing.dat\n", " No such file: missing.dat\n"},
      {long_name + "\n", " No such file: " + std::string(80, 'q') + "...\n"},
      {"a.dat\x01\n", " The answer holds a control character: \"a.dat\\x01\"\n"},
  };
  for (const auto& [typed, said] : cases) {
    const testkit::TerminalRun run = testkit::run_at_terminal(
        [&] {
          std::string DIR = rt::fixed_text(512, dir("data"));
          std::string NAME(30, ' ');
          return choose_file(4, "korvel", "Contacts conditions file", filter, DIR, NAME) == FileChoice::refused ? 0 : 1;
        },
        typed);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.screen;
    EXPECT_NE(run.screen.find("(empty line to cancel): " + said.substr(0, said.size() - 1) + "\r\n"), std::string::npos)
        << run.screen.substr(0, 2000);
  }
}

// A last-directory file that cannot be read remembers no folder: nothing to warn about before the
// list; that it cannot be written is warned about after the choice.
TEST_F(Chooser, AnUnreadableLastDirectoryFileRemembersNoFolder) {
  fs::create_directories(ini());  // a folder where the file should be: neither read nor written
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, ' ');
  const std::string shown = choose("a.dat\n", DIR, NAME);
  EXPECT_EQ(shown.find("Cannot change to last work directory"), std::string::npos) << shown;
  EXPECT_NE(shown.find("): \n  ASKNAMQW --W- Cannot save current work directory\n\n  File to be opened: a.dat\n"),
            std::string::npos);
  EXPECT_EQ(shown.find("Working directory"), std::string::npos);
  EXPECT_EQ(NAME, rt::fixed_text(30, "a.dat"));
  EXPECT_EQ(DIR, rt::fixed_text(512, dir("data")));
  EXPECT_EQ(rt::current_directory() + "/", dir("data"));
}

TEST_F(Chooser, AnUnwritableConfigurationFolderOnlyWarns) {
  fs::create_directories(root_ / "config");
  touch(root_ / "config" / "ombra");  // a file where the folder should be made
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, ' ');
  const std::string shown = choose("1\n", DIR, NAME, " ");
  // No title: no warning about the last directory and no title lines; the save warning stays.
  EXPECT_EQ(shown.rfind(" Directory: ", 0), 0u);
  EXPECT_NE(shown.find("  ASKNAMQW --W- Cannot save current work directory"), std::string::npos);
  EXPECT_EQ(NAME, rt::fixed_text(30, "C.DAT"));
}

// A remembered folder that is gone, or longer than the chooser holds, is not used and is warned
// about; an empty file, or one of blanks, remembers none and gets no warning.
TEST_F(Chooser, ALastDirectoryThatIsGoneOrTooLongIsNotUsed) {
  fs::create_directories(ini().parent_path());
  const std::pair<std::string, bool> cases[] = {
      {dir("gone") + "\n", true}, {std::string(600, 'a') + "\n", true}, {"\n", false}, {"", false}, {"   \n", false}};
  for (const auto& [text, warned] : cases) {
    std::ofstream(ini()) << text;
    std::string DIR = rt::fixed_text(512, dir("data"));
    std::string NAME(30, ' ');
    const std::string shown = choose("\n", DIR, NAME);
    EXPECT_EQ(shown.find("Cannot change to last work directory") != std::string::npos, warned) << text;
    EXPECT_NE(shown.find(" Directory: " + dir("data") + "\n"), std::string::npos);  // the caller's DIR
    EXPECT_EQ(DIR, rt::fixed_text(512, dir("data")));
  }
}

// Guards: of runs saving their directory at one time, one cleared the new file of korvel.ini that
// another was writing, whose save then failed (9 of 300 saves with two runs, 37 with four). Runs
// save one after the other, and no clean-up takes a running process's new file: twenty processes
// saving together, no save fails, and korvel.ini ends whole with nothing beside it, whether their
// saves meet or, on a busy machine, some come after others have ended.
TEST_F(Chooser, RunsSavingTheirDirectoryTogetherAllSave) {
  constexpr int runs = 20, saves = 15;
  const auto run = [this] {
    int failed = 0;
    for (int k = 0; k < saves; ++k) {
      std::string DIR = rt::fixed_text(512, dir(k % 2 == 0 ? "data" : "other"));
      std::string NAME(30, ' ');
      const std::string shown = choose(k % 2 == 0 ? "a.dat\n" : "o.dat\n", DIR, NAME);
      if (shown.find("Cannot save current work directory") != std::string::npos) ++failed;
    }
    return failed;
  };
  const std::vector<testkit::ChildOutcome> ended =
      testkit::run_together(std::vector<std::function<int()>>(runs, std::function<int()>(run)));
  ASSERT_EQ(ended.size(), static_cast<std::size_t>(runs));
  for (const testkit::ChildOutcome& outcome : ended) {
    ASSERT_TRUE(WIFEXITED(outcome.status)) << outcome.said;
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << "saves that failed in one run";
  }
  EXPECT_TRUE(ini_text() == dir("data") + "\n" || ini_text() == dir("other") + "\n") << ini_text();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ini().parent_path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"korvel.ini"});
}

// Guards as above, made to meet: while a run holds the lock of korvel.ini to save its directory
// (held there until the test lets it go on), a second run's save waits for that lock; once the
// first goes on, both save, and korvel.ini holds the second's directory with nothing beside it.
TEST_F(Chooser, ARunSavingItsDirectoryWaitsUntilAnotherRunsSaveHasEnded) {
  const auto saving = [this](const char* sub, const char* answer) {
    return std::function<int()>([this, sub, answer] {
      std::string DIR = rt::fixed_text(512, dir(sub));
      std::string NAME(30, ' ');
      const std::string shown = choose(answer, DIR, NAME);
      return shown.find("Cannot save current work directory") == std::string::npos ? 0 : 1;
    });
  };
  testkit::ChildRun first(testkit::held_after_locking(ini(), saving("data", "a.dat\n")), "a run saving its directory");
  ASSERT_TRUE(first.held());
  testkit::ChildRun second(saving("other", "o.dat\n"), "a second run saving its directory");
  ASSERT_TRUE(testkit::wait_until([&] { return testkit::waits_for_lock(second.pid(), ini().string()) || second.ended(); },
                                  "the second run to wait for the lock of korvel.ini"));
  EXPECT_FALSE(second.ended()) << "the second run saved while the first one's save had not ended";
  const testkit::ChildOutcome saved_first = first.finish();
  EXPECT_EQ(saved_first.exit_status(), 0) << saved_first.said;
  const testkit::ChildOutcome saved_second = second.finish();
  EXPECT_EQ(saved_second.exit_status(), 0) << saved_second.said;
  EXPECT_EQ(ini_text(), dir("other") + "\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ini().parent_path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"korvel.ini"});
}

// The new file of korvel.ini that a killed run left beside it goes when the directory is saved;
// other hidden files there stay (a user's ".korvel.ini.backup" too).
TEST_F(Chooser, SavingTheDirectoryClearsAKilledRunsNewFile) {
  fs::create_directories(ini().parent_path());
  touch(rt::new_file_name(ini().string()));
  touch(ini().parent_path() / ".korvel.ini.bak");
  touch(ini().parent_path() / ".korvel.ini.backup");
  const std::string other = rt::new_file_name((ini().parent_path() / "trelk.ini").string());
  touch(other);
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, ' ');
  choose("a.dat\n", DIR, NAME);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ini().parent_path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".korvel.ini.backup", ".korvel.ini.bak",
                                             fs::path(other).filename().string(), "korvel.ini"}));
  EXPECT_EQ(ini_text(), dir("data") + "\n");
}

// The answer loses the blanks and tabs around it; the name's limit counts the letters of a UTF-8
// name, which may then take more bytes than NAME held.
TEST_F(Chooser, AnAnswerLosesTheBlanksAroundItAndANameCountsLetters) {
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(30, ' ');
  choose(" \t a.dat \t\n", DIR, NAME);
  EXPECT_EQ(stopped_, "");
  EXPECT_EQ(NAME, rt::fixed_text(30, "a.dat"));
  const std::string letters = "\xC3\xA9\xC3\xA9\xC3\xA9.dat";  // 7 letters, 10 bytes
  touch(root_ / "data" / letters);
  NAME = std::string(7, ' ');
  choose(letters + "\n", DIR, NAME);
  EXPECT_EQ(stopped_, "");
  EXPECT_EQ(NAME, letters);
  NAME = std::string(6, ' ');
  choose(letters + "\n", DIR, NAME);
  EXPECT_EQ(stopped_, refused(letters));
  EXPECT_EQ(NAME, std::string(6, ' '));
}

TEST_F(Chooser, AChoiceLongerThanItsTextIsRefusedNotCut) {
  std::string DIR = rt::fixed_text(512, dir("data"));
  std::string NAME(4, ' ');
  choose("b.dat\n", DIR, NAME);
  EXPECT_EQ(stopped_, refused("b.dat"));
  EXPECT_EQ(NAME, "    ");
  std::string short_dir = rt::fixed_text(8, "/tmp/");
  std::string name(30, ' ');
  choose(dir("data") + "b.dat\n", short_dir, name);
  EXPECT_EQ(stopped_, refused(dir("data") + "b.dat"));
  EXPECT_EQ(name, std::string(30, ' '));
  EXPECT_FALSE(fs::exists(ini()));
}

// Guards: a run started in one folder whose chooser opened the folder remembered from another run
// took a name typed there for that folder's file, though the run's own folder held one of the name
// too, and nothing but the " Directory:" line showed it. The chooser opened elsewhere says so first,
// naming both folders, and refuses such a name, naming both files and how to choose; a name only
// one folder holds, the same file reached by two paths, a number and a whole path are taken as
// before.
TEST_F(Chooser, ANameBothTheRememberedFolderAndTheRunsFolderHoldIsRefused) {
  fs::create_directories(ini().parent_path());
  std::ofstream(ini()) << dir("data") << "\n";
  touch(root_ / "other" / "a.dat");                                    // a namesake of another file
  touch(root_ / "other" / "notes.txt");                                // one the list does not show
  fs::create_symlink(root_ / "data" / "b.dat", root_ / "other" / "b.dat");  // one file by two paths
  fs::create_hard_link(root_ / "data" / "C.DAT", root_ / "other" / "C.DAT");
  const std::string data = dir("data"), other = dir("other");
  const auto twice = [&](const std::string& name, const std::string& number) {
    return " Two files named " + name + ": " + data + name + " in the folder shown, " + other + name +
           " in the folder the run started in; type the whole path of the one you mean" +
           (number.empty() ? "" : ", or " + number + " from the list for " + data + name);
  };
  struct Case {
    std::string typed;
    std::string chosen;   // the file taken, "" for none
    std::string refusal;  // the reason line of a refused answer, "" for none
  } const cases[] = {
      {"a.dat", "", twice("a.dat", "2")},
      {"./sub/../a.dat", "", " Two files named ./sub/../a.dat: " + data + "a.dat in the folder shown, " + other +
                                 "a.dat in the folder the run started in; type the whole path of the one you mean, "
                                 "or 2 from the list for " + data + "a.dat"},
      {"notes.txt", "", twice("notes.txt", "")},
      {"2", data + "a.dat", ""},
      {data + "a.dat", data + "a.dat", ""},
      {other + "a.dat", other + "a.dat", ""},
      {"b.dat", data + "b.dat", ""},
      {"C.DAT", data + "C.DAT", ""},
      {"sub/deep.dat", data + "sub/deep.dat", ""},
      {"o.dat", "", " No such file: o.dat"},
  };
  for (const Case& c : cases) {
    std::ofstream(ini()) << data << "\n";
    rt::change_directory(other);
    std::string DIR(512, ' ');
    std::string NAME(30, ' ');
    const std::string shown = choose(c.typed + "\n", DIR, NAME, "Contacts conditions file", other);
    EXPECT_EQ(shown.substr(0, shown.find(" Files of type:")),
              "\nContacts conditions file\n\n"
              " Opened in " + data + ", the folder remembered from the last run in " + ini().string() + "\n"
              " The run started in " + other + ": type the whole path of a file there\n"
              " Directory: " + data + "\n") << c.typed;
    const std::size_t name_at = c.chosen.rfind('/') + 1;
    EXPECT_EQ(NAME, rt::fixed_text(30, c.chosen.substr(name_at))) << c.typed;
    if (c.chosen.empty()) {
      EXPECT_EQ(stopped_, refused(c.typed)) << c.typed;
      EXPECT_EQ(shown.substr(shown.rfind("(empty line to cancel): ") + 24), c.refusal + "\n") << c.typed;
      EXPECT_EQ(ini_text(), data + "\n") << c.typed;
    } else {
      EXPECT_EQ(stopped_, "") << c.typed;
      EXPECT_EQ(DIR, rt::fixed_text(512, c.chosen.substr(0, name_at))) << c.typed;
      EXPECT_EQ(ini_text(), c.chosen.substr(0, name_at) + "\n") << c.typed;
    }
  }
  // At a terminal the namesake is refused with its line, and the caller asks again.
  std::ofstream(ini()) << data << "\n";
  const testkit::TerminalRun run = testkit::run_at_terminal(
      [&] {
        std::string DIR(512, ' ');
        std::string NAME(30, ' ');
        const FileChoice choice = choose_file(4, "korvel", "Contacts conditions file", filter, DIR, NAME, other);
        return choice == FileChoice::refused && NAME == std::string(30, ' ') ? 0 : 1;
      },
      "a.dat\n");
  EXPECT_EQ(run.exit_status(), 0) << run.screen_lines();
  EXPECT_NE(run.screen_lines().find("(empty line to cancel): " + twice("a.dat", "2") + "\n"), std::string::npos)
      << run.screen_lines();
  EXPECT_EQ(ini_text(), data + "\n");
}

// The chooser names both folders whenever it opens another than the run's (here the caller's
// folder, nothing remembered yet), and neither when it opens the run's own by another path.
TEST_F(Chooser, TheFirstLinesNameBothFoldersOnlyWhenTheyDiffer) {
  fs::create_directory_symlink(root_ / "data", root_ / "link");
  touch(root_ / "other" / "a.dat");
  struct Case {
    std::string run_folder;
    std::string first_lines;
    std::string stopped;
  } const cases[] = {
      {dir("other"),
       " Opened in " + dir("data") + ", not in the folder the run started in\n"
       " The run started in " + dir("other") + ": type the whole path of a file there\n",
       refused("a.dat")},
      {(root_ / "other").string(),
       " Opened in " + dir("data") + ", not in the folder the run started in\n"
       " The run started in " + dir("other") + ": type the whole path of a file there\n",
       refused("a.dat")},
      {dir("link"), "", ""},
      {dir("data"), "", ""},
  };
  for (const Case& c : cases) {
    fs::remove(ini());
    rt::change_directory(dir("other"));
    std::string DIR = rt::fixed_text(512, dir("data"));
    std::string NAME(30, ' ');
    const std::string shown = choose("a.dat\n", DIR, NAME, "Contacts conditions file", c.run_folder);
    EXPECT_EQ(shown.substr(0, shown.find(" Directory: ")), "\nContacts conditions file\n\n" + c.first_lines)
        << c.run_folder;
    EXPECT_EQ(stopped_, c.stopped) << c.run_folder;
    EXPECT_EQ(NAME, rt::fixed_text(30, c.stopped.empty() ? "a.dat" : "")) << c.run_folder;
  }
}

// A name typed on a console question after the chooser is taken in the working folder: the same
// refusal names that folder, without a list.
TEST(NamesakeLine, NamesBothFilesOfANameTypedWithoutItsFolder) {
  const fs::path root = fs::current_path();
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  std::ofstream(root / "a" / "x.dat") << "a\n";
  std::ofstream(root / "b" / "x.dat") << "b\n";
  std::ofstream(root / "a" / "y.dat") << "a\n";
  const std::string a = (root / "a").string(), b = (root / "b").string();
  EXPECT_EQ(namesake_line("x.dat", a, "in the working folder", b),
            " Two files named x.dat: " + a + "/x.dat in the working folder, " + b +
                "/x.dat in the folder the run started in; type the whole path of the one you mean");
  EXPECT_EQ(namesake_line("y.dat", a, "in the working folder", b), "");             // only in one folder
  EXPECT_EQ(namesake_line(a + "/x.dat", a, "in the working folder", b), "");        // a whole path
  EXPECT_EQ(namesake_line("x.dat", a, "in the working folder", a + "/"), "");       // one folder
  EXPECT_EQ(namesake_line("x.dat", a, "in the working folder", ""), "");            // no run folder
}

TEST_F(Chooser, ListsAtMost40FilesAndCountsTheRest) {
  for (int i = 1; i <= 45; ++i) touch(root_ / "other" / ("f" + std::to_string(100 + i) + ".dat"));
  std::string DIR(512, ' ');
  std::string NAME(30, ' ');
  const std::string shown = choose("41\n", DIR, NAME);
  EXPECT_NE(shown.find("   40  f140.dat\n and 6 more\n"), std::string::npos);  // 45 + o.dat, sorted
  EXPECT_EQ(stopped_, refused("41"));
  std::string again(30, ' ');
  choose("f145.dat\n", DIR, again);  // a file beyond the list is still picked by name
  EXPECT_EQ(again, rt::fixed_text(30, "f145.dat"));
}

TEST_F(Chooser, LastDirectoryFileLocation) {
  EXPECT_EQ(last_directory_file("korvel  "), (root_ / "config" / "ombra" / "korvel.ini").string());
  ::setenv("XDG_CONFIG_HOME", "relative/place", 1);
  EXPECT_EQ(last_directory_file("korvel"), (root_ / "home" / ".config" / "ombra" / "korvel.ini").string());
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(last_directory_file("korvel"), (root_ / "home" / ".config" / "ombra" / "korvel.ini").string());
  ::unsetenv("HOME");
  EXPECT_EQ(last_directory_file("korvel"), "");
  // Without any location the choice still works, with the save warning.
  std::string DIR(512, ' ');
  std::string NAME(30, ' ');
  const std::string shown = choose("o.dat\n", DIR, NAME);
  EXPECT_NE(shown.find("Cannot save current work directory"), std::string::npos);
  EXPECT_EQ(NAME, rt::fixed_text(30, "o.dat"));
}

TEST(FilterItems, DescriptionsAndPatterns) {
  const auto one = filter_items("Experimental data files (*.dat),*.dat;");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].description, "Experimental data files(*.dat)");
  EXPECT_EQ(one[0].pattern, "*.dat");
  const auto two = filter_items("Contacts files (*.txt, *.con),*.txt;All files (*.*),*.*;");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].description, "Contacts files(*.txt, *.con)");
  EXPECT_EQ(two[0].pattern, "*.txt");
  EXPECT_EQ(two[1].pattern, "*.*");
  EXPECT_TRUE(filter_items("").empty());
  EXPECT_TRUE(filter_items("(((").empty());
}

TEST(FilterItems, PatternMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } const cases[] = {
      {"*.dat", "a.dat", true},   {"*.dat", "A.DAT", true},   {"*.dat", "a.dat.bak", false},
      {"*.dat", ".dat", true},    {"*.*", "README", true},    {"a?c", "abc", true},
      {"a?c", "ac", false},       {"*a*b*", "xxaxxbxx", true}, {"*a*b", "ab_a", false},
      {"run1.dat", "run1.dat", true},
  };
  for (const Case& c : cases) EXPECT_EQ(pattern_matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
