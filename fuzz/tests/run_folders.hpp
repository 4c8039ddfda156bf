// The set-up of the tests of the fuzz targets' runs: the test folder holds the run's own folder
// "run" and beside it "outside", with a file of each program there (a log, a data file) that a
// name escaping the run's folder would replace, read or remove; what the test folder holds, and
// which files, before and after a run.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_contents.hpp"
#include "fuzz_support.hpp"
#include "new_files.hpp"
#include "test_folder.hpp"

namespace fuzz_testing {

namespace fs = std::filesystem;

// The run's folder, made in the test folder, with "outside" beside it.
inline fs::path make_run_folders() {
  const fs::path top = testkit::test_folder();
  fs::create_directories(top / "run");
  fs::create_directories(top / "outside");
  fuzz::write_bytes(top / "outside" / "k.log", "   === KORVEL06  started at           13-Dec-2026   02:34:01\n");
  fuzz::write_bytes(top / "outside" / "t.log", "   === TRELK08  started at           13-Dec-2026   02:34:39\n");
  fuzz::write_bytes(top / "outside" / "complex.dat", "outside\n 0.01 1.0 0.1\n");
  return top / "run";
}

// Every path in the test folder outside the run's folder, with its device, inode and bytes.
inline std::map<std::string, std::string> outside_state() {
  std::map<std::string, std::string> state;
  const fs::path top = testkit::test_folder();
  for (auto entry = fs::recursive_directory_iterator(top); entry != fs::recursive_directory_iterator(); ++entry) {
    const fs::path relative = fs::relative(entry->path(), top);
    if (relative == "run") {
      entry.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    ::lstat(entry->path().c_str(), &st);
    state[relative.string()] = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
                               (entry->is_regular_file() ? contents(entry->path().string()) : "(not a file)");
  }
  return state;
}

// Every file of the folder (its subfolders too) with its bytes.
inline std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? contents(entry.path().string()) : "";
  return files;
}

// The names that new files took during its lifetime (the run-time layer's hook before each taking).
class TakenNames {
 public:
  TakenNames() {
    rt::new_files::set_before_taking_name(
        [this](const std::string& path) { names_.push_back(fs::weakly_canonical(fs::absolute(path))); });
  }
  ~TakenNames() { rt::new_files::set_before_taking_name(nullptr); }
  TakenNames(const TakenNames&) = delete;
  TakenNames& operator=(const TakenNames&) = delete;
  // True when a new file took the name of path.
  bool took(const fs::path& path) const {
    return std::find(names_.begin(), names_.end(), fs::weakly_canonical(fs::absolute(path))) != names_.end();
  }

 private:
  std::vector<fs::path> names_;
};

// The seeds of a fuzz target.
inline std::vector<std::string> seeds(const std::string& target) {
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(fs::path(OMBRA_SOURCE_DIR) / "fuzz" / "corpus" / target))
    all.push_back(contents(entry.path().string()));
  return all;
}

}  // namespace fuzz_testing
