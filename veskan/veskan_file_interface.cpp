// Observer reports of the annealing: log blocks, progress lines and the result files.
#include "veskan_file_interface.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "clock_text.hpp"
#include "directories.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "libutil.hpp"
#include "new_files.hpp"
#include "pdb_writer.hpp"
#include "respline.hpp"
#include "result_files.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {

constexpr const char* software_text = "veskan (r3709)";
constexpr double four_thirds_pi = 4.1887902047863905;

std::string trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string left_justified(std::string text, std::size_t width) {
  std::size_t start = text.find_first_not_of(' ');
  text = start == std::string::npos ? std::string() : text.substr(start);
  return rt::fixed_text(width, text);
}

// log10 |v| of every value, values of 0 (or not a number) taken at a floor far below the curve
// so that the spline stays finite.
std::vector<double> log_magnitudes(const std::vector<double>& values) {
  double largest = 0.0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  const double floor = largest > 0.0 ? largest * 1e-15 : std::numeric_limits<double>::min();
  std::vector<double> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    double a = std::fabs(values[i]);
    out[i] = std::log10(std::isfinite(a) && a > floor ? a : floor);
  }
  return out;
}

// The scaled model curve on the grid and the number of stored data s values at or below the
// largest grid value.
struct scaled_fit {
  std::vector<double> model;
  std::size_t n = 0;
};

scaled_fit scaled_model(veskan_file_interface& object) {
  scaled_fit fit;
  intensity_curve scaled;
  curve_fit_scale(scaled, object.target, object.final_curve, object.weights);
  fit.model = scaled.intensity;
  curve_delete(scaled);
  double gmax = -std::numeric_limits<double>::max();
  for (double g : object.fit_grid)
    if (!std::isnan(g)) gmax = std::max(gmax, g);
  while (fit.n < object.experimental_s.size() && object.experimental_s[fit.n] <= gmax) ++fit.n;
  return fit;
}

// Why the name may not take this run's output of the kind, "" when it may: it is the input (by
// identity), a folder or other file that is not a regular one, or a file that no veskan run wrote.
// The rule of the check before the run and of the moment a result takes its name.
std::string output_refusal(const std::string& name, result_kind kind, const std::string& input) {
  if (!input.empty() && rt::same_file(name, input)) return "error: output file is the input file";
  if (rt::file_exists(name)) {
    if (rt::is_directory(name)) return "error: output name is a folder";
    if (!rt::is_regular_file(name)) return "error: output name is not a regular file";
    if (!written_by_veskan(name, kind)) return "error: output file exists and was not written by veskan";
  }
  return "";
}

// What an output of the kind may replace when it takes its name: what output_refusal lets go.
rt::ReplaceCheck own_output(result_kind kind, const veskan_file_interface& object) {
  return [kind, input = trimmed(object.general.prax_file_name)](const std::string& path) {
    return output_refusal(path, kind, input).empty();
  };
}

// A result file written from its start: the new file takes the name only at a close after which
// every write succeeded, and only while the name holds nothing or a file of veskan's own of the
// kind (another program may have put one there during the run). Any failure stops the run naming
// the file and the reason; a stop before the close (this one or another) leaves the earlier file
// under the name. A folder that could not be flushed to disk once the file took its name stops the
// run too, saying so: the file is then in place.
class result_file {
 public:
  result_file(std::string_view name, result_kind kind, const veskan_file_interface& object)
      : name_(trimmed(name)), unit_(getunit()) {
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    options.may_replace = own_output(kind, object);
    if (rt::open_unit(unit_, name_, options) != rt::ok) die_output(name_);
    open_ = true;
  }
  ~result_file() {
    if (open_) rt::close_unit(unit_, true);
  }
  result_file(const result_file&) = delete;
  result_file& operator=(const result_file&) = delete;
  int unit() const { return unit_; }
  void write(std::string_view line) {
    if (rt::write_line(unit_, line) != rt::ok) die_output(name_);
  }
  // Writes that went unchecked (the PDB records) come out here: a failed unit fails its close.
  void close() {
    open_ = false;
    if (const int status = rt::close_unit(unit_); status != rt::ok) die_output(name_, status);
  }

 private:
  std::string name_;
  int unit_;
  bool open_ = false;
};

// The outputs in the order they are checked, each with the layout it is known by.
struct output_slot {
  output_file which;
  result_kind kind;
};
constexpr output_slot checked_outputs[] = {{output_fir, result_kind::fir},   {output_fit, result_kind::fit},
                                           {output_pdb0, result_kind::pdb},  {output_pdb1, result_kind::pdb},
                                           {output_log, result_kind::log},   {output_in, result_kind::answers}};

// Why the name cannot take this run's output (output_refusal), or cannot be written, with the
// system's reason; "" when it can.
std::string output_fault(const std::string& name, result_kind kind, const std::string& input) {
  if (const std::string refusal = output_refusal(name, kind, input); !refusal.empty()) return refusal + ": " + name;
  if (util_is_writeable(name)) return "";
  const std::string reason = rt::last_failure_reason();
  return "error: one or more output files not writeable: " + name + ": " +
         (reason.empty() ? "cannot be created" : reason);
}

// Stops the run, before anything is written, when any output name cannot take this run's output:
// one line on standard error for each such name, saying why.
void check_outputs(const veskan_file_interface& object, const std::string& input) {
  bool refused = false;
  for (const output_slot& slot : checked_outputs) {
    const std::string name = trimmed(object.output_names[slot.which]);
    if (name.empty()) continue;
    if (const std::string fault = output_fault(name, slot.kind, input); !fault.empty()) {
      rt::write_error_line(rt::list_record({fault}));
      refused = true;
    }
  }
  if (refused) rt::stop("", 1);
}

// Removes the earlier result of the kind under name, checked again first (output_refusal): a file
// that another program wrote there since the run's checks stays, and the run stops naming it.
void remove_earlier_result(const std::string& name, result_kind kind, const veskan_file_interface& object) {
  if (name.empty() || !rt::file_exists(name)) return;
  if (!output_refusal(name, kind, trimmed(object.general.prax_file_name)).empty())
    die_detail("error: cannot write " + name, rt::written_meanwhile);
  if (!rt::remove_file(name)) {
    const int reason = errno;
    die_detail("error: cannot remove the earlier result " + name, std::strerror(reason));
  }
}

// The new files that a killed run left beside its results and log (the log's too: it is made as a
// new file that takes its name, and the check of its name makes one).
void remove_leftover_new_files(const veskan_file_interface& object) {
  for (output_file which : {output_fir, output_in, output_fit, output_pdb0, output_pdb1, output_log})
    if (const std::string name = trimmed(object.output_names[which]); !name.empty()) rt::remove_leftover_new_files(name);
}

// The earlier run's result set of this prefix goes before the annealing, PREFIX.fir (written last)
// first: a folder without PREFIX.fir holds no finished run of the prefix at any moment.
void remove_earlier_results(const veskan_file_interface& object) {
  for (const output_slot& slot : checked_outputs)
    if (slot.which != output_log) remove_earlier_result(trimmed(object.output_names[slot.which]), slot.kind, object);
  // An omitted solvent file of an earlier run would stand beside this run's particle.
  if (!object.general.omit_solvent) return;
  // Only one of veskan's own goes: any other file there stays.
  const std::string solvent = output_name(trimmed(object.general.prefix), output_pdb0);
  if (output_refusal(solvent, result_kind::pdb, trimmed(object.general.prax_file_name)).empty())
    remove_earlier_result(solvent, result_kind::pdb, object);
}

// The refusal of a run whose prefix another run holds: one line on standard error, status 1.
[[noreturn]] void refuse_busy_prefix(const std::string& prefix) {
  die_detail("error: another veskan run is writing the results of this prefix", prefix);
}

// The lock of the prefix is that of its log, held from before the checks to the end of the run:
// a second run on the prefix meets it before it checks, removes or writes anything. Where there is
// no log yet, an empty one is put under the name to hold the lock (an empty log counts as veskan's
// own); it goes again when a check refuses the run. Where the file system takes no lock, or a lock
// there does not follow the log from the name it was made under to its own (rt::lock_support), the
// run goes on, saying so on standard error at once and in the log once it is open; a lock that
// fails otherwise stops the run, naming the folder and the reason.
class prefix_lock {
 public:
  prefix_lock(std::string log_name, const std::string& prefix, const rt::ReplaceCheck& may_replace)
      : log_name_(std::move(log_name)) {
    if (log_name_.empty()) return;
    if (const rt::LockResult locks = rt::lock_support(log_name_);
        locks == rt::LockResult::no_lock || locks == rt::LockResult::lock_failed)
      not_kept_apart(locks);
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (rt::file_exists(log_name_)) {
        // Taken a second time: the file may have been replaced between the open and the lock, and
        // the lock must be that of the file under the name now.
        rt::LockResult lock = rt::lock_file(log_name_);
        if (lock == rt::LockResult::taken) lock = rt::lock_file(log_name_);
        // Held by a run of another program whose log it is: the checks refuse the name as one no
        // veskan run wrote.
        if (lock == rt::LockResult::held_elsewhere && may_replace && !may_replace(log_name_)) return;
        if (lock == rt::LockResult::held_elsewhere) refuse_busy_prefix(prefix);
        if (lock == rt::LockResult::no_lock || lock == rt::LockResult::lock_failed) {
          not_kept_apart(lock);
          return;
        }
        if (lock == rt::LockResult::taken || rt::file_exists(log_name_)) return;  // or nothing to open there
        continue;  // gone meanwhile
      }
      switch (const rt::LockResult lock = rt::create_locked(log_name_, may_replace)) {
        case rt::LockResult::held_elsewhere: refuse_busy_prefix(prefix);
        case rt::LockResult::taken: created_ = true; return;
        case rt::LockResult::no_lock:
          created_ = true;
          not_kept_apart(lock);
          return;
        case rt::LockResult::lock_failed: not_kept_apart(lock); return;
        case rt::LockResult::unflushed: die("error: " + rt::made_but_not_flushed_text(log_name_, std::strerror(errno)));
        case rt::LockResult::refused:  // a file put there meanwhile: the checks say why it stays
        case rt::LockResult::failed: return;  // the checks say why the name cannot be written
      }
    }
    refuse_busy_prefix(prefix);
  }
  ~prefix_lock() { rt::unlock_file(log_name_); }
  prefix_lock(const prefix_lock&) = delete;
  prefix_lock& operator=(const prefix_lock&) = delete;
  // Removes the empty log put there for the lock (a check refused the run).
  void remove_created() const {
    if (created_ && rt::is_empty_file(log_name_)) rt::remove_file(log_name_);
  }
  // Writes the warning that runs on the prefix are not kept apart into the open log, when there is one.
  void log_warning(log_file& log) const {
    if (!warning_.empty()) log_file_text(log, warning_);
  }

 private:
  // The log's folder takes no lock (no_lock: said on standard error once, and kept for the log) or
  // its lock failed (lock_failed: the run stops); errno holds the reason.
  void not_kept_apart(rt::LockResult lock) {
    if (lock == rt::LockResult::no_lock && !warning_.empty()) return;
    const std::string reason = rt::lock_reason(errno);
    std::error_code ignored;
    const std::filesystem::path log = std::filesystem::absolute(log_name_, ignored);
    const std::string folder = std::filesystem::weakly_canonical(log, ignored).parent_path().string();
    if (lock == rt::LockResult::lock_failed) die_detail("error: cannot lock the folder " + folder, reason);
    warning_ = "warning: " + rt::runs_not_kept_apart(folder, reason);
    rt::write_error_line(rt::list_record({warning_}));
  }

  std::string log_name_;
  bool created_ = false;
  std::string warning_;
};

}  // namespace

std::string output_name(std::string_view prefix, output_file which) {
  static constexpr std::string_view suffixes[] = {".in", ".fir", ".fit", "-0.pdb", "-1.pdb", ".log"};
  return std::string(prefix) + std::string(suffixes[which]);
}

// ---- observer slots -------------------------------------------------------------------------

void veskan_file_interface::run(int& status) { veskan_file_interface_run(*this, status); }
void veskan_file_interface::report_step(annealing_record& record) {
  veskan_file_interface_report_step(*this, record);
}
void veskan_file_interface::log_configuration() { veskan_file_interface_log_configuration(*this); }
void veskan_file_interface::destroy() { veskan_file_interface_destroy(*this); }
void veskan_file_interface::report_warming_up() { veskan_file_interface_report_warming_up(*this); }
void veskan_file_interface::report_started() { veskan_file_interface_report_started(*this); }
void veskan_file_interface::report_finished() { veskan_file_interface_report_finished(*this); }

void veskan_file_interface_run(veskan_file_interface& object, int& status) {
  const std::string input = trimmed(object.general.prax_file_name);
  const std::string prefix = trimmed(object.general.prefix);
  const std::string log_name = trimmed(object.output_names[output_log]);
  const rt::ReplaceCheck own_log = own_output(result_kind::log, object);
  const prefix_lock lock(log_name, prefix, own_log);
  // A run refused by a check of its data or settings leaves the earlier run's results and log
  // as they were: the checks come before anything of that run goes.
  const bool have_prax = !input.empty();
  try {
    check_outputs(object, input);
    if (have_prax) prax_read(object.prax, input, object.general.requested_unit);
    veskan_data_interface_prepare(object);
  } catch (...) {
    lock.remove_created();
    throw;
  }
  remove_leftover_new_files(object);
  remove_earlier_results(object);
  switch (log_open(object.log, log_name, object.general.quiet, own_log)) {
    case rt::LockResult::held_elsewhere: refuse_busy_prefix(prefix);
    case rt::LockResult::refused: die_detail("error: cannot write " + log_name, rt::written_meanwhile);
    case rt::LockResult::failed:
    case rt::LockResult::lock_failed:
      if (!log_name.empty()) die_detail("error: cannot write " + log_name, std::strerror(errno));
      break;
    case rt::LockResult::unflushed: die("error: " + rt::made_but_not_flushed_text(log_name, std::strerror(errno)));
    case rt::LockResult::taken:
    case rt::LockResult::no_lock: break;  // the prefix's lock said so already
  }
  if (!log_name.empty() && object.log.unit == -1) die_output(log_name);
  lock.log_warning(object.log);
  // A fatal stop inside the annealing ends the process with its message on standard error; the log
  // keeps every entry written before it.
  veskan_data_interface_anneal(object, status);
  if (have_prax) prax_delete(object.prax);
  log_close(object.log);
}

void veskan_file_interface_destroy(veskan_file_interface& object) { veskan_data_interface_destroy(object); }

void veskan_file_interface_log_configuration(veskan_file_interface& object) {
  log_file& log = object.log;
  const annealing_settings& s = object.settings;
  prax_log(object.prax, log);
  log_text(log, "Configured as:");
  log_real8(log, "Dummy atom radius", s.radius);
  log_int(log, "Number of spherical harmonics", s.max_order);
  log_real8(log, "Proportion of the curve to be fitted", s.proportion);
  log_real8(log, "Maximum s [1/Angstrom]", s.proportion * s.s_max);
  log_int(log, "Number of shannon channels", s.shannon_channels);
  log_int(log, "Number of supporting points", s.knots);
  log_entry(log, "Weighting function", weighting_to_string(s.weighting));
  log_int(log, "Initial random seed", s.seed);
  log_int(log, "Maximum number of steps", s.max_steps);
  log_int(log, "Maximum number of iterations", s.max_iterations);
  log_int(log, "Minumum number of successes", s.min_successes);
  log_int(log, "Maximum number of successes", s.max_successes);
  log_real8(log, "Temperature scheduling factor", s.temperature_factor);
  log_real8(log, "Rg penalty weight", s.weight_rg);
  log_real8(log, "Center penalty weight", s.weight_centre);
  log_real8(log, "Looseness penalty weight", s.weight_looseness);
  log_real8(log, "Anisometry penalty weight", s.weight_anisometry);
  constant_subtraction_log(object.target, log);
}

void veskan_file_interface_report_warming_up(veskan_file_interface& object) {
  log_entry(object.log, "Annealing procedure status", "warming up");
}

void veskan_file_interface_report_started(veskan_file_interface& object) {
  const annealing_record& current = *object.current_data;
  const int np = dummy_atom_list_size(object.model.particle);
  log_real8(object.log, "Initial Rg penalty", current.rg);
  log_real8(object.log, "Initial Center penalty", current.centre);
  log_real8(object.log, "Initial Looseness penalty", np > 0 ? current.looseness / np : 0.0);
  log_entry(object.log, "Annealing procedure status", "started");
}

std::string progress_line_step(int step, double temperature, int particle_atoms, int tree_atoms,
                               int successes, int evaluations, int cpu_seconds) {
  const int hours = cpu_seconds / 3600, minutes = cpu_seconds / 60 % 60, seconds = cpu_seconds % 60;
  std::string line = rt::format(
      "('Step: ',I4,', T: ',G9.3,', ',I0,'/',I0,', Succ: ',I0,', Eval: ',I0,', CPU: ',I2.2,':',I2.2,':',I2.2)",
      {step, temperature, particle_atoms, tree_atoms, successes, evaluations, hours, minutes, seconds});
  return rt::fixed_text(90, line);
}

std::string progress_line_fit(const annealing_record& record, int particle_atoms) {
  return rt::format("(1X,'Rf:',F7.4,', Los:',F5.2,', Rg:',F5.2,', Cen:',F5.2,', Ani:',F5.2,', Fit:',F7.4)",
                    {std::sqrt(record.rfactor), record.looseness / particle_atoms, record.rg, record.centre,
                     record.anisometry, std::sqrt(record.energy)});
}

void veskan_file_interface_report_step(veskan_file_interface& object, annealing_record& record) {
  const int np = dummy_atom_model_particle_count(object.model);
  const int cpu = static_cast<int>(process_cpu_seconds() - object.start_cpu_time);
  log_text(object.log, progress_line_step(object.step, object.temperature, np,
                                          dummy_atom_kdtree_count(object.model.tree), object.successes,
                                          object.total_evaluations, cpu));
  log_text(object.log, progress_line_fit(record, np));
  object.last_rfactor = record.rfactor;
  const std::string& name = object.output_names[output_pdb1];
  if (!is_blank(name)) {
    pdb_record_set set;
    pdb_from_model(set, object.model, false);
    result_file file(name, result_kind::pdb, object);
    pdb_write(set, file.unit());
    file.close();
    pdb_delete(set);
  }
}

void veskan_file_interface_report_finished(veskan_file_interface& object) {
  log_entry(object.log, "Annealing procedure status", "cooled down");
  log_entry(object.log, "Preparing output files", "pdb, fit, fir");
  write_in_file(object);
  write_pdb_files(object);
  write_fit(object);
  write_fir(object);
}

// ---- result files ---------------------------------------------------------------------------

std::string write_in_line(std::string_view value, std::string_view description) {
  return rt::format("(A30,'! ',A)", {value, description});
}

void write_in_file(veskan_file_interface& object) {
  const std::string& name = object.output_names[output_in];
  if (is_blank(name)) return;
  const annealing_settings& s = object.settings;
  auto integer = [](int v) { return left_justified(rt::list_record({v}), 30); };
  auto real = [](double v) { return left_justified(rt::field_g(v, 12, 3), 30); };
  const std::string values[15] = {
      real(s.radius),          integer(s.max_order),     real(s.proportion),
      integer(s.knots),        weighting_to_string(s.weighting), integer(s.seed),
      integer(s.max_steps),    integer(s.max_iterations), integer(s.max_successes),
      integer(s.min_successes), real(s.temperature_factor), real(s.weight_rg),
      real(s.weight_centre),   real(s.weight_looseness), real(s.weight_anisometry),
  };
  result_file file(name, result_kind::answers, object);
  for (std::size_t i = 0; i < answers_descriptions.size(); ++i)
    file.write(write_in_line(values[i], answers_descriptions[i]));
  file.close();
}

void write_pdb_files(veskan_file_interface& object) {
  dummy_atom_model& model = object.model;
  const int overall = dummy_atom_kdtree_count(model.tree);
  const int particle = dummy_atom_model_particle_count(model);
  const double r = object.settings.radius;
  const double volume = four_thirds_pi * r * r * r;
  pdb_record_set set;
  pdb_from_model(set, model, object.general.chained);
  const std::string& solvent_name = object.output_names[output_pdb0];
  if (!is_blank(solvent_name)) {
    result_file file(solvent_name, result_kind::pdb, object);
    pdb_write_remarks(file.unit(), software_text, overall, overall - particle, "solvent");
    pdb_write(set, file.unit(), phase_solvent);
    file.close();
  }
  const std::string& particle_name = object.output_names[output_pdb1];
  if (!is_blank(particle_name)) {
    result_file file(particle_name, result_kind::pdb, object);
    pdb_write_remarks(file.unit(), software_text, overall, particle, "particle", r, volume,
                      dummy_atom_model_center(model), dummy_atom_model_rg(model),
                      dummy_atom_model_max_diameter(model.atoms, phase_particle), std::sqrt(object.last_rfactor));
    pdb_write(set, file.unit(), phase_particle);
    file.close();
  }
  pdb_delete(set);
}

void write_fit(veskan_file_interface& object) {
  const std::string& name = object.output_names[output_fit];
  if (is_blank(name)) return;
  const scaled_fit fit = scaled_model(object);
  const int n_grid = static_cast<int>(object.fit_grid.size());
  const int n = static_cast<int>(fit.n);
  std::vector<double> target(n), model(n);
  if (n > 0) {
    const std::vector<double> log_target = log_magnitudes(object.target.intensity);
    const std::vector<double> log_model = log_magnitudes(fit.model);
    respline(n_grid, object.fit_grid.data(), log_target.data(), n, object.experimental_s.data(), target.data());
    respline(n_grid, object.fit_grid.data(), log_model.data(), n, object.experimental_s.data(), model.data());
  }
  result_file file(name, result_kind::fit, object);
  for (int i = 0; i < n; ++i)
    file.write(rt::format("(3E14.4)", {object.experimental_s[i], std::pow(10.0, target[i]), std::pow(10.0, model[i])}));
  file.close();
}

double fir_chi(const std::vector<double>& intensity, const std::vector<double>& error,
               const std::vector<double>& fit) {
  double sum = 0.0;
  int used = 0;
  for (std::size_t i = 0; i < intensity.size(); ++i) {
    if (!(error[i] != 0.0) || !std::isfinite(error[i])) continue;
    const double d = (intensity[i] - fit[i]) / error[i];
    sum += d * d;
    ++used;
  }
  if (used == 0) return 0.0;
  return std::sqrt(sum / (used > 1 ? used - 1 : 1));
}

void write_fir(veskan_file_interface& object) {
  const std::string& name = object.output_names[output_fir];
  if (is_blank(name)) return;
  const scaled_fit fit = scaled_model(object);
  std::vector<double> s, intensity, error;
  for (std::size_t i = 0; i < fit.n && i < object.prax.curve.size(); ++i) {
    const prax_curve_point& row = object.prax.curve[i];
    if (row.experimental == 0.0) continue;
    s.push_back(row.s);
    intensity.push_back(row.experimental);
    error.push_back(row.error);
  }
  const int m = static_cast<int>(s.size());
  std::vector<double> ifit(m);
  if (m > 0) {
    const std::vector<double> log_model = log_magnitudes(fit.model);
    respline(static_cast<int>(object.fit_grid.size()), object.fit_grid.data(), log_model.data(), m, s.data(),
             ifit.data());
  }
  const double constant =
      object.target.status == 1 || object.target.status == 2 ? object.target.constant : 0.0;
  for (double& v : ifit) v = std::pow(10.0, v) + constant;
  result_file file(name, result_kind::fir, object);
  file.write(rt::format("('   sExp  |  iExp |  Err | iFit(+Const) | SQRT(Chi)=',F8.3)", {fir_chi(intensity, error, ifit)}));
  for (int i = 0; i < m; ++i) file.write(rt::format("(4E14.4)", {s[i], intensity[i], error[i], ifit[i]}));
  file.close();
}

}  // namespace veskan
