// A test's working folder on a bindfs mount: a FUSE file system that mirrors a folder, on which no
// file is made without a name (O_TMPFILE), no rename refuses to replace (RENAME_NOREPLACE), and a
// lock taken through one name of a file is not met through a hard link made to it afterwards. For
// the tests of runs on such a file system; where the machine has no FUSE the test skips, saying why,
// and where bindfs is not installed it fails.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "time_limit.hpp"

namespace testkit {

// Runs the program words[0] (looked up on PATH) with the other words as arguments, standard input
// empty: its exit status (127 when it cannot be run, -1 when it did not exit), and in output what it
// wrote on standard output and error. Only the program's own end is awaited: a process it leaves
// behind (bindfs, which goes on as the file system) holds nothing of the test's.
inline int run_tool(const std::vector<std::string>& words, std::string& output) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(out[1], 2) < 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  const int status = wait_child(child, deadline_after(), "the command " + words[0]);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For its lifetime the test works on a bindfs mount: the folder "mirrored" of the test's folder is
// mounted at "mounted" (both made there), which is the working folder meanwhile. At its end, also
// when the test fails, the test's folder is the working folder again and the mount goes
// (fusermount -u, lazily where it is still busy).
class OnBindfs {
 public:
  OnBindfs() : home_(std::filesystem::current_path()), mount_point_(home_ / "mounted") {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      missing_ = "no FUSE on this machine (/dev/fuse: " + std::string(std::strerror(errno)) + ")";
      return;
    }
    std::filesystem::create_directory(home_ / "mirrored");
    std::filesystem::create_directory(mount_point_);
    std::string said;
    const int status = run_tool({"bindfs", (home_ / "mirrored").string(), mount_point_.string()}, said);
    if (status == 127) {
      // Not a facility the machine lacks but a package missing: the test fails.
      missing_ = "bindfs is not installed (scripts/install-deps installs it)";
      ADD_FAILURE() << missing_;
      return;
    }
    if (status != 0 || !is_mounted()) {
      missing_ = "bindfs cannot mount a folder here, for lack of FUSE: " + said;
      return;
    }
    mounted_ = true;
    std::filesystem::current_path(mount_point_);
  }
  ~OnBindfs() {
    if (!mounted_) return;
    std::error_code ec;
    std::filesystem::current_path(home_, ec);
    for (const char* how : {"-u", "-uz"}) {
      for (const char* tool : {"fusermount", "fusermount3"}) {
        std::string said;
        if (run_tool({tool, how, mount_point_.string()}, said) == 0) break;
      }
      if (!is_mounted()) return;
    }
    ADD_FAILURE() << "the bindfs mount at " << mount_point_.string() << " could not be removed";
  }
  OnBindfs(const OnBindfs&) = delete;
  OnBindfs& operator=(const OnBindfs&) = delete;

  // "" when the test works on the mount; else why the machine cannot mount one, for GTEST_SKIP (a
  // bindfs that is not installed has failed the test already).
  const std::string& missing() const { return missing_; }

 private:
  // True when a file system of its own is mounted at the mount point.
  bool is_mounted() const {
    struct stat point {}, home {};
    return ::stat(mount_point_.c_str(), &point) == 0 && ::stat(home_.c_str(), &home) == 0 && point.st_dev != home.st_dev;
  }

  std::filesystem::path home_;
  std::filesystem::path mount_point_;
  bool mounted_ = false;
  std::string missing_;
};

}  // namespace testkit
