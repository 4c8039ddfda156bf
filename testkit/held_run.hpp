// Runs held at a point of the run-time layer (ChildRun's hold): once the run holds the lock of a
// file or folder, just before a new file of its takes a result's name, or before it flushes a folder. A test holds one run
// there while another meets it, so that the two overlap whatever the load of the machine.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "child_process.hpp"
#include "directories.hpp"
#include "new_files.hpp"

namespace testkit {

// True when path (a relative one taken in the working folder) names the place at absolute, whether
// or not anything stands there yet.
inline bool same_place(const std::string& path, const std::filesystem::path& absolute) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return !ec && here == std::filesystem::weakly_canonical(absolute, ec) && !ec;
}

// run, held once it holds the lock of the file or folder at path (taken in the test's working
// folder).
inline ChildRun::HeldAt held_after_locking(const std::filesystem::path& path, const std::function<int()>& run) {
  return [where = std::filesystem::absolute(path), run](const std::function<void()>& hold) {
    rt::set_after_locking([&where, &hold](const std::string& locked) {
      if (same_place(locked, where)) hold();
    });
    return run();
  };
}

// run, held just before a new file of its takes the name path (taken in the test's working
// folder): the new file is written and locked beside the name.
inline ChildRun::HeldAt held_before_taking_name(const std::filesystem::path& path, const std::function<int()>& run) {
  return [where = std::filesystem::absolute(path), run](const std::function<void()>& hold) {
    rt::new_files::set_before_taking_name([&where, &hold](const std::string& name) {
      if (same_place(name, where)) hold();
    });
    return run();
  };
}

// run, held just before it flushes the folder at path to disk (taken in the test's working folder),
// as it does once a new file of its has taken a name there.
inline ChildRun::HeldAt held_before_flushing_folder(const std::filesystem::path& path, const std::function<int()>& run) {
  return [where = std::filesystem::absolute(path), run](const std::function<void()>& hold) {
    rt::new_files::set_before_flushing([&where, &hold](const std::string& flushed) {
      if (same_place(flushed, where) && std::filesystem::is_directory(flushed)) hold();
      return 0;
    });
    return run();
  };
}

}  // namespace testkit
