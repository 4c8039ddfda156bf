/*
 * The process is confined under a Landlock rule set that covers every file-system change right,
 * grants those rights beneath the given folders and write (plus truncate) on /dev/null, then
 * restricts itself. Without the Landlock header and syscall, confine_changes only reports that.
 * fuzzer_output_folders reads libFuzzer's flags to find the folders it writes in, and this list is
 * the input confine_changes takes.
 */
#include "confinement.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if __has_include(<linux/landlock.h>) && defined(SYS_landlock_create_ruleset)
#include <linux/landlock.h>
// Set only when both the header and the syscall number exist; otherwise the stub below is built.
#define OMBRA_LANDLOCK 1
#endif

namespace fuzz {

namespace fs = std::filesystem;

#ifdef OMBRA_LANDLOCK

namespace {

// The right to truncate, known to kernels of Landlock's third version and later (older headers
// lack its name).
constexpr __u64 truncate_right = 1ULL << 14;

// Reads errno, so it must be called straight after the failing system call.
std::string failed(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes a descriptor at the end of its scope.
struct Descriptor {
  // A failed open gives -1, which the destructor skips.
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Allows the rights on the file or folder at path (and all beneath a folder) in the ruleset.
std::string allow(int ruleset, const std::string& path, __u64 rights) {
  // O_PATH needs no read right on the path; the descriptor is closed when allow returns.
  const Descriptor beneath{::open(path.c_str(), O_PATH | O_CLOEXEC)};
  if (beneath.fd < 0) return failed("cannot open " + path);
  landlock_path_beneath_attr rule{};
  rule.allowed_access = rights;
  rule.parent_fd = beneath.fd;
  if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
    return failed("Landlock refuses the rule for " + path);
  return "";
}

}  // namespace

std::string confine_changes(const std::vector<std::string>& folders) {
  // With null attributes and the version flag, the call returns the ABI version (or -1) instead of
  // a rule set.
  const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (version < 1) return failed("the kernel gives no Landlock");
  // Every change; the reading and executing of files stay free.
  __u64 changes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                  LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                  LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                  LANDLOCK_ACCESS_FS_MAKE_SYM;
  __u64 file_changes = LANDLOCK_ACCESS_FS_WRITE_FILE;
  // A handled right the kernel does not know makes rule-set creation fail, so each right is added
  // only from the version that has it.
  if (version >= 2) changes |= LANDLOCK_ACCESS_FS_REFER;
  // The comma operator adds truncation to both sets.
  if (version >= 3) changes |= truncate_right, file_changes |= truncate_right;
  landlock_ruleset_attr attributes{};
  attributes.handled_access_fs = changes;
  const Descriptor ruleset{static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0))};
  if (ruleset.fd < 0) return failed("the kernel makes no Landlock rule set");
  for (const std::string& folder : folders)
    if (std::string refused = allow(ruleset.fd, folder, changes); !refused.empty()) return refused;
  // /dev/null gets file rights only, because Landlock rejects folder-only rights on a rule for a
  // non-folder.
  if (std::string refused = allow(ruleset.fd, "/dev/null", file_changes); !refused.empty()) return refused;
  // Landlock requires no_new_privs before restrict_self in an unprivileged process.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return failed("no_new_privs cannot be set");
  if (::syscall(SYS_landlock_restrict_self, ruleset.fd, 0) != 0) return failed("Landlock does not confine the process");
  return "";
}

#else

std::string confine_changes(const std::vector<std::string>&) { return "built without Landlock"; }

#endif

std::vector<std::string> fuzzer_output_folders(int argc, char** argv) {
  std::vector<std::string> folders;
  // "crash-" gives ".", and "out/crash-" gives "out".
  const auto folder_of = [](std::string_view file) {
    const fs::path parent = fs::path(file).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
  };
  bool artifacts = false, side_files = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Yields the text after "flag=" only for that exact flag: "-jobs=4" gives "4", while "-jobs"
    // alone or "-jobsx=4" give nothing.
    const auto value = [&](std::string_view flag) -> std::optional<std::string_view> {
      if (!argument.starts_with(flag) || argument.size() <= flag.size() || argument[flag.size()] != '=')
        return std::nullopt;
      return argument.substr(flag.size() + 1);
    };
    // Arguments without a dash are corpus paths, and only existing folders are kept. The
    // error_code overload keeps is_directory from throwing.
    if (argument.empty() || argument.front() != '-') {
      std::error_code ignored;
      if (fs::is_directory(argument, ignored)) folders.emplace_back(argument);
    } else if (const auto prefix = value("-artifact_prefix")) {
      // A prefix ending in '/' is a folder itself; otherwise it is a file-name prefix whose folder
      // is taken.
      folders.push_back(!prefix->empty() && prefix->back() == '/' ? std::string(*prefix) : folder_of(*prefix));
      artifacts = true;
    } else if (const auto file = value("-exact_artifact_path")) {
      folders.push_back(folder_of(*file));
      artifacts = true;
    } else if (const auto control = value("-merge_control_file")) {
      folders.push_back(folder_of(*control));
    } else if (value("-merge") || value("-set_cover_merge") || value("-fork") || value("-jobs") || value("-workers")) {
      side_files = true;
    }
  }
  // Without an artifact flag, findings go to the working folder, and the side-file modes write
  // there too.
  if (!artifacts || side_files) folders.emplace_back(".");
  if (side_files) folders.push_back(fs::temp_directory_path().string());
  return folders;
}

}  // namespace fuzz
