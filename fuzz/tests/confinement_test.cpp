// The fuzz targets' confinement: once confined, a process changes nothing outside its folders,
// whatever it is allowed by the file modes (root included), and goes on changing what it likes
// inside them; and the folders libFuzzer writes in, read from its command line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "confinement.hpp"
#include "file_contents.hpp"
#include "fuzz_support.hpp"
#include "test_folder.hpp"
#include "time_limit.hpp"

namespace {

namespace fs = std::filesystem;

// The change attempted outside, and whether it was refused (EACCES) in the confined child.
struct Change {
  const char* what;
  bool (*refused)();
};

// True when the kernel gives Landlock (its version, asked as the kernel's documentation shows).
bool kernel_gives_landlock() {
#ifdef SYS_landlock_create_ruleset
  return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) >= 1;
#else
  return false;
#endif
}

bool refused_with_eacces(int result) { return result != 0 && errno == EACCES; }

const Change changes_outside[] = {
    {"create", [] { return ::open("outside/new", O_WRONLY | O_CREAT | O_CLOEXEC, 0644) < 0 && errno == EACCES; }},
    {"write", [] { return ::open("outside/file", O_WRONLY | O_CLOEXEC) < 0 && errno == EACCES; }},
    {"truncate on open", [] { return ::open("outside/file", O_WRONLY | O_TRUNC | O_CLOEXEC) < 0 && errno == EACCES; }},
    {"remove", [] { return refused_with_eacces(::unlink("outside/file")); }},
    {"rename within", [] { return refused_with_eacces(::rename("outside/file", "outside/moved")); }},
    {"rename out", [] { return ::rename("outside/file", "inside/moved") != 0 && (errno == EACCES || errno == EXDEV); }},
    {"link in", [] { return ::link("outside/file", "inside/linked") != 0 && (errno == EACCES || errno == EXDEV); }},
    {"make folder", [] { return refused_with_eacces(::mkdir("outside/sub", 0755)); }},
    {"remove folder", [] { return refused_with_eacces(::rmdir("outside/empty")); }},
    {"make link", [] { return refused_with_eacces(::symlink("file", "outside/link")); }},
    {"make pipe", [] { return refused_with_eacces(::mkfifo("outside/pipe", 0644)); }},
};

TEST(Confinement, AConfinedProcessChangesNothingOutsideItsFoldersAndAnythingInside) {
  fs::create_directories("inside/deeper");
  fs::create_directories("outside/empty");
  fuzz::write_bytes("outside/file", "outside\n");
  std::string reason_file = (testkit::test_folder() / "reason").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string refused = fuzz::confine_changes({"inside"});
    if (!refused.empty()) {
      fuzz::write_bytes(reason_file, refused);  // not confined: nothing was restricted
      ::_exit(100);
    }
    int failures = 0;
    for (int i = 0; i < static_cast<int>(std::size(changes_outside)); ++i)
      if (!changes_outside[i].refused()) failures |= 1 << i;
    // Inside: a file made, written, renamed across folders and removed, a folder made.
    const int fd = ::open("inside/made", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool inside = fd >= 0 && ::write(fd, "x", 1) == 1 && ::close(fd) == 0 &&
                        ::rename("inside/made", "inside/deeper/moved") == 0 && ::mkdir("inside/sub", 0755) == 0 &&
                        ::unlink("inside/deeper/moved") == 0 && ::open("/dev/null", O_WRONLY | O_CLOEXEC) >= 0;
    ::_exit(failures == 0 && inside ? 0 : 1 + (failures << 1));
  }
  const int status = testkit::wait_child(child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) {
    // A kernel without Landlock: the target says why it is not confined, and confines nothing.
    EXPECT_FALSE(kernel_gives_landlock()) << contents(reason_file);
    EXPECT_FALSE(contents(reason_file).empty());
    std::printf("not confined on this kernel: %s\n", contents(reason_file).c_str());
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "changes outside that went through: bits of " << (WEXITSTATUS(status) >> 1);
  }
  EXPECT_EQ(contents("outside/file"), "outside\n");
  EXPECT_FALSE(fs::exists("outside/new") || fs::exists("outside/moved") || fs::exists("outside/sub"));
  EXPECT_TRUE(fs::is_directory("inside/sub") || WEXITSTATUS(status) == 100);
}

TEST(Confinement, TheFoldersLibFuzzerWritesInComeFromItsCommandLine) {
  fs::create_directories("corpus");
  fs::create_directories("seeds");
  fuzz::write_bytes("one-input", "x");
  const auto folders = [](std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return fuzz::fuzzer_output_folders(static_cast<int>(argv.size()), argv.data());
  };
  EXPECT_EQ(folders({"target", "-max_total_time=60", "-artifact_prefix=/f/findings/t-", "corpus", "seeds"}),
            (std::vector<std::string>{"/f/findings", "corpus", "seeds"}));
  EXPECT_EQ(folders({"target", "-artifact_prefix=out/", "-exact_artifact_path=crash/x", "one-input"}),
            (std::vector<std::string>{"out/", "crash"}));
  // No artifact prefix: the findings go to the working folder.
  EXPECT_EQ(folders({"target", "one-input"}), (std::vector<std::string>{"."}));
  EXPECT_EQ(folders({"target", "-artifact_prefix=a", "-merge=1", "corpus"}),
            (std::vector<std::string>{".", "corpus", ".", fs::temp_directory_path().string()}));
}

}  // namespace
