// Files written whole or not at all, logs written in place as new files, file identity and the
// advisory locks that tell two processes writing one file apart.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bindfs.hpp"
#include "child_process.hpp"
#include "directories.hpp"
#include "file_contents.hpp"
#include "new_files.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int unit = 21;

void write_raw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

rt::OpenOptions result_options(rt::FileStatus status = rt::FileStatus::replace) {
  rt::OpenOptions options;
  options.status = status;
  options.action = rt::Action::write;
  return options;
}

// The names in the folder, so that a test sees a new file left beside a result.
std::vector<std::string> folder_names(const fs::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Guards against a result truncated in place: until the close, the earlier file under the name
// (and a hard link to it elsewhere) keeps its bytes; the close gives the name the new file and
// leaves the link with the earlier bytes.
TEST(WholeFiles, TheNameTakesTheNewFileOnlyAtTheClose) {
  for (rt::FileStatus status : {rt::FileStatus::replace, rt::FileStatus::unknown, rt::FileStatus::new_file}) {
    SCOPED_TRACE(static_cast<int>(status));
    fs::remove_all("w");
    fs::create_directory("w");
    fs::create_directory("copy");
    if (status != rt::FileStatus::new_file) {
      write_raw("w/model.pdb", "earlier run\n");
      fs::remove("copy/model.pdb");
      fs::create_hard_link("w/model.pdb", "copy/model.pdb");
    }
    ASSERT_EQ(rt::open_unit(unit, "w/model.pdb", result_options(status)), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "new run"), rt::ok);
    ASSERT_EQ(rt::flush_unit(unit), rt::ok);
    EXPECT_EQ(contents("w/model.pdb"), status == rt::FileStatus::new_file ? "" : "earlier run\n");
    EXPECT_EQ(folder_names("w").size(), status == rt::FileStatus::new_file ? 1u : 2u);  // the new file beside it
    ASSERT_EQ(rt::close_unit(unit), rt::ok);
    EXPECT_EQ(contents("w/model.pdb"), "new run\n");
    EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
    if (status != rt::FileStatus::new_file) {
      EXPECT_EQ(contents("copy/model.pdb"), "earlier run\n");
    }
  }
}

// A replaced file keeps its permissions (a user's private model stays private).
TEST(WholeFiles, TheNewFileKeepsThePermissionsOfTheEarlierOne) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    write_raw("model.pdb", "earlier\n");
    fs::permissions("model.pdb", mode);
    ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
    ASSERT_EQ(rt::close_unit(unit), rt::ok);
    EXPECT_EQ(contents("model.pdb"), "new\n");
    EXPECT_EQ(fs::status("model.pdb").permissions(), mode);
  }
}

// Guards against a discarded or failed result replacing the earlier one.
TEST(WholeFiles, ADeletedCloseKeepsTheEarlierFile) {
  write_raw("fit.dat", "earlier\n");
  ASSERT_EQ(rt::open_unit(unit, "fit.dat", result_options()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
  EXPECT_EQ(rt::close_unit(unit, true), rt::ok);
  EXPECT_EQ(contents("fit.dat"), "earlier\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"fit.dat"});
}

// A full disk, imitated by a file-size limit: the write (or the flush at the close) fails, the
// close says so with the system's reason, the earlier file stays whole and no new file is left.
// Runs in a child process so that the limit binds only there.
TEST(WholeFiles, AWriteThatFailsLeavesTheEarlierFileAndTheReason) {
  write_raw("big.fit", "earlier run\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    if (rt::open_unit(unit, "big.fit", result_options()) != rt::ok) code = 10;
    int written = rt::ok;
    for (int i = 0; i < 400 && written == rt::ok; ++i) written = rt::write_line(unit, std::string(60, 'x'));
    const int closed = rt::close_unit(unit);
    if (closed != rt::write_failed) code = 11;
    if (rt::last_failure_reason() != "File too large") code = 12;
    // After a failed write every later write fails too, even one that would fit.
    if (rt::open_unit(unit, "small.fit", result_options()) != rt::ok) code = 13;
    if (rt::write_line(unit, std::string(2000, 'y')) == rt::ok && rt::flush_unit(unit) == rt::ok) code = 14;
    if (rt::write_line(unit, "z") != rt::write_failed) code = 15;
    if (rt::close_unit(unit) != rt::write_failed) code = 16;
    ::_exit(code);
  }
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a process writing under a file-size limit");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(contents("big.fit"), "earlier run\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"big.fit"});
}

// A stop in error while a result is being written leaves the earlier file; a stop with status 0
// (a completed run) closes the result whole.
TEST(WholeFiles, AStopInErrorDiscardsTheResultBeingWritten) {
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  for (int status : {1, 2, 0}) {
    SCOPED_TRACE(status);
    write_raw("model.pdb", "earlier run\n");
    ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "ATOM      1"), rt::ok);
    EXPECT_EQ(rt::finish_stop(rt::Stop("stopped", status)), status);
    EXPECT_FALSE(rt::unit_is_open(unit));
    EXPECT_EQ(contents("model.pdb"), status == 0 ? "ATOM      1\n" : "earlier run\n");
    EXPECT_EQ(folder_names(), std::vector<std::string>{"model.pdb"});
  }
  rt::set_standard_output(nullptr);
  EXPECT_EQ(screen.str(), "stopped\nstopped\nstopped\n");
}

// A run stopped by a signal while it writes a result leaves the earlier whole file and nothing
// beside it; the signal, at its default action before, still ends the process. A batch system's
// CPU-time or file-size limit and a quit from the terminal are such signals too.
TEST(WholeFiles, ARunStoppedBySignalLeavesTheEarlierFile) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU, SIGXFSZ, SIGPIPE, SIGALRM, SIGUSR1}) {
    SCOPED_TRACE(signal_number);
    fs::create_directory("sub");
    write_raw("sub/model.pdb", "earlier run\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      if (rt::open_unit(unit, "sub/model.pdb", result_options()) != rt::ok) ::_exit(10);
      rt::write_line(unit, "ATOM      1  CA");
      rt::flush_unit(unit);
      ::chdir("sub");  // the new file is still found after the folder changes
      ::kill(::getpid(), signal_number);
      ::_exit(11);
    }
    const int status = testkit::wait_child(child, testkit::deadline_after(), "a process ended by a signal as it writes");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(contents("sub/model.pdb"), "earlier run\n");
    EXPECT_EQ(folder_names("sub"), std::vector<std::string>{"model.pdb"});
  }
}

// A run killed outright (SIGKILL) while it writes leaves its new file; the next run under that name
// removes it, and only it: not a name of another length or alphabet, of another result, one of the
// new file's length without its mark, a folder or a link of such a name, nor a new file this
// process is writing.
TEST(WholeFiles, TheNewFilesOfAKilledRunAreRemovedAndNothingElse) {
  write_raw("model.pdb", "earlier run\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (rt::open_unit(unit, "model.pdb", result_options()) != rt::ok) ::_exit(10);
    rt::write_line(unit, "ATOM      1  CA");
    rt::flush_unit(unit);
    ::kill(::getpid(), SIGKILL);
    ::_exit(11);
  }
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a process killed as it writes");
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> killed = folder_names();
  ASSERT_EQ(killed.size(), 2u);
  const std::string leftover = fs::path(rt::new_file_name("model.pdb")).filename().string();
  std::string unmarked = leftover;
  unmarked.back() = unmarked.back() == 'a' ? 'b' : 'a';
  const std::vector<std::string> kept = {".model.pdb.aB3dE",   ".model.pdb.aB3dE9x", ".model.pdb.aB3d-9",
                                         ".model.pdb.aB3d.9",  "..model.pdb.aB3dE9", ".other.pdb.aB3dE9",
                                         "model.pdb.aB3dE9",   ".model.pd.aB3dE9",   ".model.pdbx.aB3dE9",
                                         ".model.pdb.Zz0099",  unmarked};
  for (const std::string& name : kept) write_raw(name, "x\n");
  fs::create_directory(fs::path(rt::new_file_name("model.pdb")).filename());
  fs::create_symlink("model.pdb", fs::path(rt::new_file_name("model.pdb")).filename());
  write_raw(leftover, "another killed run\n");
  ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);  // this process's own
  const std::vector<std::string> before = folder_names();
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 2);
  std::vector<std::string> expected = before;
  std::erase(expected, killed[0] == "model.pdb" ? killed[1] : killed[0]);
  std::erase(expected, leftover);
  EXPECT_EQ(folder_names(), expected);
  ASSERT_EQ(rt::write_line(unit, "new run"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(contents("model.pdb"), "new run\n");
  fs::create_directory("sub");
  write_raw(rt::new_file_name("sub/fit.dat"), "x\n");
  EXPECT_EQ(rt::remove_leftover_new_files("sub/fit.dat"), 1);
  EXPECT_TRUE(fs::is_empty("sub"));
}

// Guards: twenty runs started together on one result name each cleared the others' new files as
// a killed run's, and one in five failed with "No such file or directory". A new file is locked
// from before it has its name until it takes the result's: the clean-up leaves the new file of a
// running process (here one that waits with its result half written), and removes it once that
// process was killed outright.
TEST(WholeFiles, TheCleanUpLeavesTheNewFileOfARunningProcess) {
  write_raw("model.pdb", "earlier run\n");
  testkit::WaitingRun writer([] {
    if (rt::open_unit(unit, "model.pdb", result_options()) != rt::ok) return 10;
    rt::write_line(unit, "ATOM      1  CA");
    rt::flush_unit(unit);
    std::cout << "written" << std::endl;
    std::string line;
    std::getline(std::cin, line);  // waits until the test ends it
    return 0;
  });
  ASSERT_TRUE(writer.shown("written"));
  const std::vector<std::string> writing = folder_names();
  ASSERT_EQ(writing.size(), 2u);
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 0);
  EXPECT_EQ(folder_names(), writing);
  EXPECT_TRUE(WIFSIGNALED(writer.end(SIGKILL)));
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 1);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"model.pdb"});
  EXPECT_EQ(contents("model.pdb"), "earlier run\n");
}

// Guards: the clean-up removed every ".NAME." and six letters or digits, users' own files among
// them (".comple.pdb.backup" beside comple.pdb) without a word. Only names that carry the mark of
// a new file go; a user's names of that length stay, for any result name.
TEST(WholeFiles, AUsersFilesOfTheNewFilesLengthStay) {
  const std::vector<std::string> results = {"comple.pdb", "comple-1.fit", "comple-1.svg", "korvel.err", "pandor.err",
                                            "m.fir",      "m-1.pdb",      "out.pdb",      "t-1.dat",    "korvel.ini"};
  const std::vector<std::string> suffixes = {"backup", "v2fine", "notes1", "old001", "before", "copy01", "final1",
                                             "sorted", "123456", "orig00", "keepme", "BACKUP", "Backup", "run2ok",
                                             "edited", "aaaaaa", "000000", "x9Y8z7", "Ab12Cd", "QQqq11"};
  for (const std::string& result : results) {
    SCOPED_TRACE(result);
    std::vector<std::string> names;
    for (const std::string& suffix : suffixes) names.push_back("." + result + "." + suffix);
    for (const std::string& name : names) write_raw(name, "a user's own\n");
    const std::string leftover = rt::new_file_name(result);
    write_raw(leftover, "a killed run's\n");
    EXPECT_EQ(rt::remove_leftover_new_files(result), 1);
    EXPECT_FALSE(fs::exists(leftover));
    for (const std::string& name : names) EXPECT_EQ(contents(name), "a user's own\n") << name;
    for (const std::string& name : names) fs::remove(name);
  }
  // The new files of whole writes carry the mark: every one made is known as a new file of its name.
  for (int k = 0; k < 200; ++k) {
    const std::string leftover = rt::new_file_name("comple-1.fit");
    ASSERT_EQ(leftover.size(), std::string(".comple-1.fit.").size() + 6);
    write_raw(leftover, "x\n");
    ASSERT_EQ(rt::remove_leftover_new_files("comple-1.fit"), 1) << leftover;
  }
  EXPECT_TRUE(fs::is_empty("."));
}

// The check before a long run that a result can be written makes the move the write makes and no
// other: it creates nothing under the name (not at a dangling link's target, not in a pipe, which
// it never opens), leaves nothing beside it, and fails where the new file cannot be made (a name
// whose new file's name is too long, a folder that is not one).
TEST(WholeFiles, TheCheckOfAWholeWriteCreatesNothingUnderTheName) {
  const testkit::TimeLimit limit("the open of pipe.fit, a FIFO that a fault would open and wait at");
  write_raw("plain", "a regular file\n");
  fs::create_symlink("gone/model.pdb", "dangling.pdb");
  fs::create_symlink("target.pdb", "link.pdb");
  ASSERT_EQ(::mkfifo("pipe.fit", 0600), 0);
  write_raw("earlier.pdb", "earlier\n");
  const std::string longest(255, 'n');        // a name the folder takes
  const std::string too_long(248, 'n');       // its new file's name would not fit
  write_raw(longest, "x\n");
  const std::vector<std::string> before = folder_names();
  const struct {
    std::string name;
    int status;
    std::string reason;
  } cases[] = {
      {"new.pdb", rt::ok, ""},
      {"earlier.pdb", rt::ok, ""},
      {"dangling.pdb", rt::ok, ""},
      {"link.pdb", rt::ok, ""},
      {"pipe.fit", rt::ok, ""},
      {too_long.substr(0, 247), rt::ok, ""},
      {too_long, rt::open_failed, "File name too long"},
      {"plain/model.pdb", rt::open_failed, "Not a directory"},
      {"none/model.pdb", rt::open_failed, "No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::check_whole_write(c.name), c.status) << c.name;
    if (c.status != rt::ok) {
      EXPECT_EQ(rt::last_failure_reason(), c.reason) << c.name;
    }
  }
  EXPECT_EQ(folder_names(), before);
  EXPECT_EQ(contents("earlier.pdb"), "earlier\n");
}

// In a folder with the sticky bit (a shared /tmp) only the owner of a file or of the folder may
// replace the file: for anyone else the rename after a long run would be refused, and the check
// before it refuses at once. The check runs as another user in a child (as root, as in CI, the
// child takes the user nobody); a user's own file and a new name there pass.
TEST(WholeFiles, TheCheckRefusesAnotherUsersFileInAStickyFolder) {
  fs::permissions(".", fs::perms::others_exec, fs::perm_options::add);
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
  write_raw("shared/theirs.pdb", "another user's result\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    write_raw("shared/mine.pdb", "my result\n");
    if (rt::check_whole_write("shared/mine.pdb") != rt::ok) ::_exit(11);
    if (rt::check_whole_write("shared/new.pdb") != rt::ok) ::_exit(12);
    struct stat theirs {}, folder {};
    ::stat("shared/theirs.pdb", &theirs);
    ::stat("shared", &folder);
    const bool other_user = theirs.st_uid != ::geteuid() && folder.st_uid != ::geteuid();
    if (rt::check_whole_write("shared/theirs.pdb") != (other_user ? rt::open_failed : rt::ok)) ::_exit(13);
    if (other_user && rt::last_failure_reason() != std::strerror(EPERM)) ::_exit(14);
    ::_exit(other_user ? 0 : 20);
  }
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a process of another user");
  ASSERT_TRUE(WIFEXITED(status));
  // As root the child is another user; run by a user, the folder is that user's own.
  EXPECT_EQ(WEXITSTATUS(status), ::geteuid() == 0 ? 0 : 20);
  EXPECT_EQ(contents("shared/theirs.pdb"), "another user's result\n");
  EXPECT_EQ(folder_names("shared"), (std::vector<std::string>{"mine.pdb", "theirs.pdb"}));
}

// Guards against a result that cannot be created being reported as written.
TEST(WholeFiles, AFolderThatCannotTakeTheNewFileFailsTheOpenWithItsReason) {
  write_raw("plain", "a regular file\n");
  EXPECT_EQ(rt::open_unit(unit, "plain/model.pdb", result_options()), rt::open_failed);
  EXPECT_EQ(rt::last_failure_reason(), "Not a directory");
  EXPECT_EQ(rt::open_unit(unit, "none/model.pdb", result_options()), rt::open_failed);
  EXPECT_EQ(rt::last_failure_reason(), "No such file or directory");
}

// A link under the name is replaced by the new file: the file it points to (a user's file, a
// missing one, a device) is never written. A device under the name itself is written in place (it
// cannot be replaced by a file).
TEST(WholeFiles, ALinkIsReplacedAndADeviceWrittenInPlace) {
  fs::create_directory("real");
  write_raw("real/model.pdb", "earlier\n");
  const struct {
    const char* link;
    const char* target;
  } links[] = {{"model.pdb", "real/model.pdb"}, {"fit.dat", "real/missing.dat"}, {"err.txt", "/dev/full"},
               {"plot.svg", "real"}};
  for (const auto& l : links) {
    fs::create_symlink(l.target, l.link);
    ASSERT_EQ(rt::open_unit(unit, l.link, result_options()), rt::ok) << l.link;
    ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
    ASSERT_EQ(rt::close_unit(unit), rt::ok) << l.link;
    EXPECT_FALSE(fs::is_symlink(l.link)) << l.link;
    EXPECT_EQ(contents(l.link), "new\n") << l.link;
  }
  EXPECT_EQ(contents("real/model.pdb"), "earlier\n");
  EXPECT_EQ(folder_names("real"), std::vector<std::string>{"model.pdb"});

  ASSERT_EQ(rt::open_unit(unit, "/dev/null", result_options()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "gone"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A link that loops back to the name (to itself, or through another link) leads nowhere and is
// replaced, with a replace check too, in a free folder and in one where a run holds the lock; the
// other link of a loop stays. Guards: the swap's second look followed the moved link to the new
// file now under the name, found it locked by this very write and failed the close, saying that
// another program wrote it during the run.
TEST(WholeFiles, ALinkThatLoopsBackToTheNameIsReplaced) {
  const rt::ReplaceCheck mine = [](const std::string& path) {
    std::error_code none;  // a loop reads as no file
    return !fs::exists(path, none) || contents(path).rfind("mine", 0) == 0;
  };
  for (const bool folder_held : {false, true}) {
    for (const bool through_another : {false, true}) {
      SCOPED_TRACE(std::string(folder_held ? "held folder, " : "free folder, ") +
                   (through_another ? "two links" : "one link"));
      fs::remove_all("w");
      fs::create_directory("w");
      fs::create_symlink(through_another ? "other.pdb" : "model.pdb", "w/model.pdb");
      if (through_another) fs::create_symlink("model.pdb", "w/other.pdb");
      std::optional<testkit::LockHolder> run_in_folder;
      if (folder_held) {
        ASSERT_TRUE(run_in_folder.emplace("w").holding());
      }
      rt::OpenOptions options = result_options();
      options.may_replace = mine;
      ASSERT_EQ(rt::open_unit(unit, "w/model.pdb", options), rt::ok);
      ASSERT_EQ(rt::write_line(unit, "mine, this run's"), rt::ok);
      ASSERT_EQ(rt::close_unit(unit), rt::ok) << rt::last_failure_reason();
      EXPECT_FALSE(fs::is_symlink("w/model.pdb"));
      EXPECT_EQ(contents("w/model.pdb"), "mine, this run's\n");
      std::vector<std::string> expected{"model.pdb"};
      if (through_another) expected.push_back("other.pdb");
      EXPECT_EQ(folder_names("w"), expected);
      if (through_another) {
        EXPECT_EQ(fs::read_symlink("w/other.pdb"), "model.pdb");
      }
    }
  }
}

// A log is written in place as the run goes, as a new file: the earlier log (and a hard link to
// it) keeps its bytes; appending later writes to the new file.
TEST(WholeFiles, ALiveFileIsANewFileWrittenInPlace) {
  write_raw("run.log", "earlier log\n");
  fs::create_hard_link("run.log", "kept.log");
  rt::OpenOptions options = result_options();
  options.live = true;
  ASSERT_EQ(rt::open_unit(unit, "run.log", options), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "first step"), rt::ok);
  ASSERT_EQ(rt::flush_unit(unit), rt::ok);
  EXPECT_EQ(contents("run.log"), "first step\n");
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  rt::OpenOptions append = result_options(rt::FileStatus::unknown);
  append.position = rt::Position::append;
  ASSERT_EQ(rt::open_unit(unit, "run.log", append), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "second step"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(contents("run.log"), "first step\nsecond step\n");
  EXPECT_EQ(contents("kept.log"), "earlier log\n");
}

// What a whole write with a replace check finds under its name as it takes it, with what another
// program puts there at that instant (between the check and the move, as a run that ends then
// would): a file the check lets go is replaced, the last run's whole file staying; any other file
// stays as it is, the close fails saying that another program wrote it during the run, and the new
// file is gone. Here "mine" marks the files of the writing program. Another process holds the
// folder's lock meanwhile, as a run of korvel6 or trelk8e working there does.
// Guards: a link that leads nowhere under the name, in such a folder, was kept and the close failed
// saying that another program wrote it.
TEST(WholeFiles, ANameTakenMeanwhileByAnotherProgramsFileStays) {
  const rt::ReplaceCheck mine = [](const std::string& path) {
    return !fs::exists(path) || contents(path).rfind("mine", 0) == 0;
  };
  const struct {
    const char* earlier;  // under the name as the write starts ("" none, "->" a link that leads nowhere)
    const char* planted;  // put there at the instant of the taking ("" none, "/" a folder)
    bool taken;
  } cases[] = {
      {"", "", true},
      {"->", "", true},
      {"->", "theirs\n", false},
      {"mine, an earlier run's\n", "", true},
      {"theirs\n", "", false},
      {"", "theirs\n", false},
      {"mine, an earlier run's\n", "theirs\n", false},
      {"", "mine, another run's\n", true},
      {"mine, an earlier run's\n", "mine, another run's\n", true},
      {"", "/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.earlier) + "|" + c.planted);
    fs::remove_all("w");
    fs::create_directory("w");
    if (std::string(c.earlier) == "->")
      fs::create_symlink("gone/model.pdb", "w/model.pdb");
    else if (*c.earlier)
      write_raw("w/model.pdb", c.earlier);
    const testkit::LockHolder run_in_folder("w");
    ASSERT_TRUE(run_in_folder.holding());
    rt::OpenOptions options = result_options();
    options.may_replace = mine;
    ASSERT_EQ(rt::open_unit(unit, "w/model.pdb", options), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "mine, this run's"), rt::ok);
    bool planted = false;
    rt::new_files::set_before_taking_name([&](const std::string& path) {
      if (planted || !*c.planted) return;
      planted = true;
      if (std::string(c.planted) == "/") {
        fs::create_directory(path);
        return;
      }
      write_raw("planted", c.planted);
      fs::rename("planted", path);  // as another program's whole write takes its name
    });
    const int closed = rt::close_unit(unit);
    rt::new_files::set_before_taking_name(nullptr);
    if (c.taken) {
      EXPECT_EQ(closed, rt::ok);
      EXPECT_EQ(contents("w/model.pdb"), "mine, this run's\n");
    } else {
      EXPECT_EQ(closed, rt::write_failed);
      if (std::string(c.planted) == "/") {
        EXPECT_EQ(rt::last_failure_reason(), "Is a directory");
        EXPECT_TRUE(fs::is_directory("w/model.pdb"));
      } else {
        EXPECT_EQ(rt::last_failure_reason(), rt::written_meanwhile);
        EXPECT_EQ(contents("w/model.pdb"), "theirs\n");
      }
    }
    EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
  }
  EXPECT_EQ(folder_names(), std::vector<std::string>{"w"});
}

// Guards: the file that the swap at the taking of a name moved out was checked again only when it
// was another file than the one checked, so that a writer that changed that file in place (same
// inode) after the check had it replaced unchecked. It is checked again whatever its identity: a
// file changed in place into another program's stays under the name, and the new file goes; one
// changed in place and still of the run's program is replaced. For a result and for a log.
TEST(WholeFiles, AFileChangedInPlaceAfterItsCheckIsCheckedAgainAtTheSwap) {
  const rt::ReplaceCheck mine = [](const std::string& path) { return contents(path).rfind("mine", 0) == 0; };
  for (const bool log : {false, true}) {
    for (const char* changed_to : {"theirs\n", "mine, changed\n"}) {
      SCOPED_TRACE(std::string(log ? "log " : "result ") + changed_to);
      const bool taken = std::string(changed_to).rfind("mine", 0) == 0;
      write_raw("model.pdb", "mine, an earlier run's\n");
      const rt::FileIdentity earlier = rt::file_identity("model.pdb");
      rt::new_files::set_before_taking_name([&](const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << changed_to;  // in place
      });
      if (log) {
        EXPECT_EQ(rt::create_locked("model.pdb", mine), taken ? rt::LockResult::taken : rt::LockResult::refused);
        rt::unlock_file("model.pdb");
      } else {
        rt::OpenOptions options = result_options();
        options.may_replace = mine;
        ASSERT_EQ(rt::open_unit(unit, "model.pdb", options), rt::ok);
        ASSERT_EQ(rt::write_line(unit, "mine, this run's"), rt::ok);
        EXPECT_EQ(rt::close_unit(unit), taken ? rt::ok : rt::write_failed);
        if (!taken) {
          EXPECT_EQ(rt::last_failure_reason(), rt::written_meanwhile);
        }
      }
      rt::new_files::set_before_taking_name(nullptr);
      EXPECT_EQ(rt::file_identity("model.pdb").same_as(earlier), !taken);
      EXPECT_EQ(contents("model.pdb"), taken ? (log ? "" : "mine, this run's\n") : "theirs\n");
      EXPECT_EQ(folder_names(), std::vector<std::string>{"model.pdb"});
    }
  }
}

TEST(FileIdentity, HardLinksAndOtherSpellingsAreOneFile) {
  fs::create_directory("d");
  write_raw("d/seq.seq", "ACDE\n");
  write_raw("other.seq", "ACDE\n");
  fs::create_hard_link("d/seq.seq", "linked.pdb");
  EXPECT_TRUE(rt::same_file("d/seq.seq", "linked.pdb"));
  EXPECT_TRUE(rt::same_file("d/seq.seq", "./d/../d/seq.seq"));
  EXPECT_TRUE(rt::same_file("d/seq.seq", (fs::current_path() / "d/seq.seq").string()));
  EXPECT_FALSE(rt::same_file("d/seq.seq", "other.seq"));  // the same bytes, another file
  EXPECT_FALSE(rt::same_file("d/seq.seq", "missing.seq"));
  EXPECT_FALSE(rt::same_file("missing.seq", "missing.seq"));
  EXPECT_TRUE(rt::remove_file("linked.pdb"));
  EXPECT_TRUE(rt::remove_file("linked.pdb"));  // nothing left under the name
  EXPECT_FALSE(rt::remove_file("d"));
  EXPECT_TRUE(fs::exists("d/seq.seq"));
}

// What a second process sees of a lock: held while the first holds it, free after its unlock, and
// on the new file after the first replaced the file and took the lock again.
TEST(FileLocks, ASecondProcessSeesTheLockOfTheFirst) {
  write_raw("run.log", "log\n");
  const auto other_process_locks = [] {
    const pid_t child = ::fork();
    if (child == 0) {
      rt::unlock_file("run.log");  // the child's copy of this process's descriptor, not the lock
      ::_exit(static_cast<int>(rt::lock_file("run.log")));
    }
    const int status = testkit::wait_child(child, testkit::deadline_after(), "a second process taking the lock");
    return static_cast<rt::LockResult>(WEXITSTATUS(status));
  };
  ASSERT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);
  EXPECT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);  // this process holds it already
  EXPECT_EQ(other_process_locks(), rt::LockResult::held_elsewhere);

  rt::OpenOptions options = result_options();
  options.live = true;
  ASSERT_EQ(rt::open_unit(unit, "run.log", options), rt::ok);
  rt::close_unit(unit);
  EXPECT_EQ(other_process_locks(), rt::LockResult::taken);  // the lock stayed on the unlinked file
  ASSERT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);
  EXPECT_EQ(other_process_locks(), rt::LockResult::held_elsewhere);

  rt::unlock_file("run.log");
  EXPECT_EQ(other_process_locks(), rt::LockResult::taken);
  EXPECT_EQ(rt::lock_file("missing.log"), rt::LockResult::failed);
}

}  // namespace

namespace {

// Runs create_locked on path in `count` child processes released at one instant. Each child that
// takes the name writes its number into the file and holds the lock until released; gives what
// each child got ('t' taken, 'h' held elsewhere, 'f' failed), in the order of the children.
class LockRace {
 public:
  LockRace(const std::string& path, int count) {
    int go[2];
    if (::pipe(go) != 0 || ::pipe(report_) != 0 || ::pipe(release_) != 0) return;
    for (int n = 0; n < count; ++n) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(go[1]);
        ::close(report_[0]);
        ::close(release_[1]);
        testkit::child_waits_for(go[0], "the test to release the processes taking the name");
        const rt::LockResult got = rt::create_locked(path);
        const char said[2] = {static_cast<char>('0' + n),
                              got == rt::LockResult::taken ? 't' : got == rt::LockResult::held_elsewhere ? 'h' : 'f'};
        if (got == rt::LockResult::taken) std::ofstream(path, std::ios::app) << n << "\n";
        if (::write(report_[1], said, 2) != 2) ::_exit(1);
        if (got == rt::LockResult::taken) testkit::child_waits_for(release_[0], "the test to release the lock");
        ::_exit(0);
      }
      children_.push_back(child);
    }
    ::close(go[0]);
    ::close(report_[1]);
    ::close(release_[0]);
    ::close(go[1]);  // all children go now
    got_.assign(static_cast<std::size_t>(count), '?');
    std::string said;
    const std::size_t reports = 2u * static_cast<std::size_t>(count);
    testkit::read_within(
        report_[0], said, testkit::deadline_after(), [reports](const std::string& text) { return text.size() >= reports; },
        "the reports of " + std::to_string(count) + " processes taking one name");
    for (std::size_t k = 0; k + 1 < said.size(); k += 2) got_[static_cast<std::size_t>(said[k] - '0')] = said[k + 1];
  }
  ~LockRace() { release(); }
  const std::string& got() const { return got_; }
  void release() {
    if (release_[1] < 0) return;
    ::close(release_[1]);
    release_[1] = -1;
    ::close(report_[0]);
    const testkit::WaitClock::time_point deadline = testkit::deadline_after();
    for (pid_t child : children_) testkit::wait_child(child, deadline, "a process that took the name or was refused");
  }

 private:
  std::vector<pid_t> children_;
  int report_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  std::string got_;
};

// Of processes that put a new locked file under run.log at one instant exactly one takes it, its
// file stays under the name untouched by the others, and it holds the lock; over no file, over an
// earlier one, or over a dangling link: `rounds` times.
void expect_one_process_takes_the_name(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    fs::remove("run.log");
    if (round % 3 == 1) write_raw("run.log", "earlier log\n");
    if (round % 3 == 2) fs::create_symlink("gone/run.log", "run.log");
    LockRace race("run.log", 6);
    ASSERT_EQ(std::count(race.got().begin(), race.got().end(), 't'), 1) << race.got();
    EXPECT_EQ(std::count(race.got().begin(), race.got().end(), 'h'), 5) << race.got();
    const std::size_t winner = race.got().find('t');
    EXPECT_EQ(contents("run.log"), std::to_string(winner) + "\n");
    EXPECT_EQ(rt::lock_file("run.log"), rt::LockResult::held_elsewhere);
    race.release();
    EXPECT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);
    rt::unlock_file("run.log");
    EXPECT_FALSE(fs::exists("gone"));
  }
}

}  // namespace

// Guards: a log was unlinked and created before its lock was taken, so that two runs started
// together both went on, or one truncated the other's new log. Of processes that put a new locked
// file under one name at one instant exactly one takes it (expect_one_process_takes_the_name).
TEST(FileLocks, ANewLockedFileTakesTheNameInExactlyOneProcess) {
  expect_one_process_takes_the_name(24);
  // The earlier file under the name (and a hard link to it) keeps its bytes; a file whose lock
  // another process holds keeps its name.
  write_raw("run.log", "earlier log\n");
  fs::create_hard_link("run.log", "kept.log");
  ASSERT_EQ(rt::create_locked("run.log"), rt::LockResult::taken);
  EXPECT_EQ(contents("run.log"), "");
  EXPECT_EQ(contents("kept.log"), "earlier log\n");
  ASSERT_EQ(rt::create_locked("run.log"), rt::LockResult::taken);  // this process's own, replaced again
  rt::unlock_file("run.log");
  write_raw("run.log", "another run's log\n");
  testkit::LockHolder other_run("run.log");
  ASSERT_TRUE(other_run.holding());
  EXPECT_EQ(rt::create_locked("run.log"), rt::LockResult::held_elsewhere);
  EXPECT_EQ(contents("run.log"), "another run's log\n");
  EXPECT_EQ(rt::create_locked("none/run.log"), rt::LockResult::failed);
}

// Guards: on bindfs (no rename there refuses to replace) a log took a free name by a hard link,
// which the lock of its new file does not follow there: the processes that found it under the
// name then took its lock and replaced it, so that several took the name. It takes the name by a
// rename, after a look under the folder's claim: exactly one process takes it, as elsewhere.
TEST(FileLocks, OnBindfsANewLockedFileTakesTheNameInExactlyOneProcess) {
  const testkit::OnBindfs bindfs;
  if (!bindfs.missing().empty()) GTEST_SKIP() << bindfs.missing();
  expect_one_process_takes_the_name(12);
}

// A log is put under its name only in place of a file its check lets go (an earlier log of its
// program): another program's file there, found at once or put there at the instant of the taking,
// stays, the log's new file is gone and the refusal says so.
TEST(FileLocks, ANewLockedFileLeavesAFileItsCheckRefuses) {
  const rt::ReplaceCheck own_log = [](const std::string& path) { return contents(path).rfind("log", 0) == 0; };
  write_raw("run.log", "log of an earlier run\n");
  ASSERT_EQ(rt::create_locked("run.log", own_log), rt::LockResult::taken);
  EXPECT_EQ(contents("run.log"), "");
  rt::unlock_file("run.log");
  write_raw("run.log", "a user's notes\n");
  EXPECT_EQ(rt::create_locked("run.log", own_log), rt::LockResult::refused);
  EXPECT_EQ(contents("run.log"), "a user's notes\n");
  write_raw("run.log", "log of an earlier run\n");
  rt::new_files::set_before_taking_name([](const std::string& path) {
    write_raw("planted", "a user's notes\n");
    fs::rename("planted", path);
  });
  EXPECT_EQ(rt::create_locked("run.log", own_log), rt::LockResult::refused);
  rt::new_files::set_before_taking_name(nullptr);
  EXPECT_EQ(contents("run.log"), "a user's notes\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"run.log"});
}
