// The lock of a run's folder.
#include "runfolder.hpp"

#include <filesystem>

#include "directories.hpp"
#include "fatal.hpp"
#include "freeform.hpp"
#include "new_files.hpp"
#include "result_names.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

// One spelling of the folder, so that the lock is given up under the name it was taken by.
std::string lock_key(const std::string& folder) { return std::filesystem::path(folder).lexically_normal().string(); }

// The refusal of a run whose folder another run holds.
std::string busy_folder_message(const std::string& folder) {
  return " Another run of korvel6 or trelk8e is working in the folder " + folder +
         ": start this run in another folder, or once that one has ended";
}

}  // namespace

void take_run_folder(const std::string& folder, const std::string& error_file) {
  if (rt::lock_file(lock_key(folder)) == rt::LockResult::held_elsewhere) {
    rt::write_error_line(rt::list_record({busy_folder_message(folder)}));
    throw FatalStop();
  }
  rt::remove_leftover_new_files(result_path(folder, error_file));
}

void release_run_folder(const std::string& folder) { rt::unlock_file(lock_key(folder)); }

}  // namespace cmdfile
