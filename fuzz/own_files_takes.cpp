/*
 * Takes each result name of korvel6, trelk8e, veskan and pre_trelk in a folder where the input's
 * bytes stand in one of several ways, and records what each taking said. results pairs each name
 * with the taking its program uses: a log opened new and then unlocked, veskan's log created
 * locked, a file written whole after an ownership check, or pre_trelk's initial structure. For
 * each name, stand sets up the standing before take calls the taking, all inside one run_in, so
 * every name meets the same standing. All units are closed at the end.
 */
#include "own_files_takes.hpp"

#include <cstring>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "directories.hpp"
#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "new_files.hpp"
#include "output_file.hpp"
#include "result_files.hpp"
#include "scratch_runs.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Two separate units, so the ownership checks' reads never use the unit the result is opened on.
constexpr int result_unit = 41;  // the result being written
constexpr int read_unit = 42;    // the checks' reads

// A result: its name, and its taking, which gives "taken" or what refused it.
struct Result {
  const char* name;
  // Results with whole set are skipped when the standing is held, so only the logs meet a locked
  // file.
  bool whole;  // a file written whole (not a log)
  std::function<std::string(const std::string& name)> take;
};

// A file written whole under name that may replace what check lets go.
std::string write_whole(const std::string& name, const rt::ReplaceCheck& check) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  options.may_replace = check;
  // Both the open and the close are checked; either failure is reported with the runtime's last
  // failure reason.
  if (rt::open_unit(result_unit, name, options) != rt::ok) return "not opened: " + rt::last_failure_reason();
  rt::write_line(result_unit, " 1.0 2.0");
  if (rt::close_unit(result_unit) != rt::ok) return "refused: " + rt::last_failure_reason();
  return "taken";
}

// The log of korvel6 or trelk8e.
std::string open_log(const std::string& name, const cmdfile::ResultProgram& program) {
  const std::string refusal = cmdfile::open_new_log(result_unit, name, name, program);
  if (!refusal.empty()) return refusal;
  // The unit is closed before the log is unlocked, and the unlock lets a later name or input take
  // the same log again.
  rt::close_unit(result_unit);
  cmdfile::unlock_log(name);
  return "taken";
}

// veskan's log.
std::string lock_veskan_log(const std::string& name) {
  // veskan's log check decides whether a file already under the name may be taken.
  switch (rt::create_locked(name, [](const std::string& at) { return veskan::written_by_veskan(at, veskan::result_kind::log); })) {
    case rt::LockResult::taken: rt::unlock_file(name); return "taken";
    case rt::LockResult::no_lock: return "taken without a lock";
    case rt::LockResult::held_elsewhere: return "held elsewhere";
    case rt::LockResult::refused: return "refused";
    // failed and lock_failed fall through to the errno text below; the two taken outcomes unlock
    // at once, because only the outcome is recorded.
    case rt::LockResult::failed:
    case rt::LockResult::lock_failed: break;
    case rt::LockResult::unflushed: rt::unlock_file(name); return "taken, its folder not flushed";
  }
  return std::string("failed: ") + std::strerror(errno);
}

// pre_trelk's initial structure, opened (its name checked) and written.
std::string write_initial(const std::string& name) {
  // A refusal from the open is returned before anything is written; a Stop thrown by the write
  // becomes "refused".
  if (const std::string refusal = open_initial_structure(result_unit, name, {}); !refusal.empty()) return refusal;
  try {
    write_initial_structure(result_unit, name, {"    1  ALA    1 0"});
  } catch (const rt::Stop&) {
    return "refused";
  }
  return "taken";
}

rt::ReplaceCheck own(const cmdfile::ResultProgram& program, cmdfile::ResultKind kind) {
  return cmdfile::own_result(program, kind, {}, read_unit);
}

rt::ReplaceCheck veskan_own(veskan::result_kind kind) {
  return [kind](const std::string& at) { return veskan::written_by_veskan(at, kind); };
}

const std::vector<Result>& results() {
  using cmdfile::korvel_program, cmdfile::trelk_program, cmdfile::ResultKind;
  // Built once, at the first call. The names carry no folder, so each is taken relative to the
  // working folder.
  static const std::vector<Result> all = {
      {"k.log", false, [](const std::string& n) { return open_log(n, korvel_program); }},
      {"t.log", false, [](const std::string& n) { return open_log(n, trelk_program); }},
      {"v.log", false, lock_veskan_log},
      {"k.pdb", true, [](const std::string& n) { return write_whole(n, own(korvel_program, ResultKind::model)); }},
      {"k-1.fit", true, [](const std::string& n) { return write_whole(n, own(korvel_program, ResultKind::fit)); }},
      {"k-1.svg", true, [](const std::string& n) { return write_whole(n, own(korvel_program, ResultKind::plot)); }},
      {"t.pdb", true, [](const std::string& n) { return write_whole(n, own(trelk_program, ResultKind::model)); }},
      {"t-1.fit", true, [](const std::string& n) { return write_whole(n, own(trelk_program, ResultKind::fit)); }},
      {"t-1.dat", true, [](const std::string& n) { return write_whole(n, own(trelk_program, ResultKind::curve)); }},
      {"v.in", true, [](const std::string& n) { return write_whole(n, veskan_own(veskan::result_kind::answers)); }},
      {"v.fir", true, [](const std::string& n) { return write_whole(n, veskan_own(veskan::result_kind::fir)); }},
      {"v.fit", true, [](const std::string& n) { return write_whole(n, veskan_own(veskan::result_kind::fit)); }},
      {"v-1.pdb", true, [](const std::string& n) { return write_whole(n, veskan_own(veskan::result_kind::pdb)); }},
      {"o.pdb", true, write_initial},
  };
  return all;
}

// Puts the bytes under name as the standing says (meanwhile: nothing yet). Gives the descriptor
// that holds the file's lock when held, else -1.
int stand(const std::string& name, std::string_view bytes, Standing standing) {
  std::error_code ignored;
  switch (standing) {
    case Standing::there: write_bytes(name, bytes); break;
    // The file is written first and then locked through its own read-only descriptor; the lock
    // lasts until the caller closes that descriptor. LOCK_NB keeps the call from waiting.
    case Standing::held: {
      write_bytes(name, bytes);
      const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    // Nothing stands yet; take_result_names writes the bytes from the hook that runs just before
    // the name is taken.
    case Standing::meanwhile: break;
    // The name becomes a folder holding the bytes as "input", so the taking meets a folder instead
    // of a file.
    case Standing::folder:
      fs::create_directory(name, ignored);
      write_bytes(fs::path(name) / "input", bytes);
      break;
    // A link whose target is its own name, so following it never reaches a file.
    case Standing::loop: fs::create_symlink(name, name, ignored); break;
  }
  return -1;
}

}  // namespace

std::vector<std::string> take_result_names(const fs::path& folder, std::string_view bytes, Standing standing) {
  std::vector<std::string> said;
  run_in(folder, {}, "", [&] {
    for (const Result& result : results()) {
      // Files stand and are taken in turn within one run, so names set up earlier stay beside the
      // later ones.
      if (standing == Standing::held && result.whole) continue;
      const std::string name = result.name;
      const int lock = stand(name, bytes, standing);
      bool put = false;
      if (standing == Standing::meanwhile)
        rt::new_files::set_before_taking_name([&](const std::string& at) {
          if (!put) write_bytes(at, bytes), put = true;
        });
      said.push_back(name + ": " + result.take(name));
      // The hook is cleared before the next result, so it cannot fire for a later name.
      rt::new_files::set_before_taking_name(nullptr);
      // Closing the descriptor drops the lock that stand took.
      if (lock >= 0) ::close(lock);
    }
    rt::close_all_units();
  });
  return said;
}

}  // namespace fuzz
