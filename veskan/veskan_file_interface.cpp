// Observer reports of the annealing: log blocks, progress lines and the result files.
#include "veskan_file_interface.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "clock_text.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "libutil.hpp"
#include "pdb_writer.hpp"
#include "respline.hpp"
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

int open_result(const std::string& name) {
  int unit = getunit();
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  int status = rt::open_unit(unit, trimmed(name), options);
  if (status != rt::ok) rt::stop("open failed: " + trimmed(name) + ": " + rt::status_text(status), 2);
  return unit;
}

void write_checked(int unit, std::string_view line) {
  int status = rt::write_line(unit, line);
  if (status != rt::ok) rt::stop(std::string("write failed: ") + rt::status_text(status), 2);
}

void close_result(int unit) {
  int status = rt::close_unit(unit);
  if (status != rt::ok) rt::stop(std::string("close failed: ") + rt::status_text(status), 2);
}

}  // namespace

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
  for (int which : {output_fir, output_fit, output_pdb0, output_pdb1, output_log}) {
    // A folder of the output's name passes the access test but could not be opened as a file at
    // the end of the run; it is refused here, before any work is done.
    const std::string name = trimmed(object.output_names[which]);
    std::error_code ignored;
    if (!util_is_writeable(name) || (!name.empty() && std::filesystem::is_directory(name, ignored))) {
      if (!object.general.quiet)
        rt::write_error_line(rt::list_record({"error: one or more output files not writeable"}));
      status = 1;
      return;
    }
  }
  log_open(object.log, trimmed(object.output_names[output_log]), object.general.quiet);
  // A fatal stop inside the run ends the process with its message as the last line on standard
  // output; the log keeps every entry written before it.
  const bool have_prax = !is_blank(object.general.prax_file_name);
  if (have_prax) prax_read(object.prax, trimmed(object.general.prax_file_name), object.general.requested_unit);
  veskan_data_interface_run(object, status);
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
    int unit = open_result(name);
    pdb_write(set, unit);
    close_result(unit);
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
  const int unit = getunit();
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (rt::open_unit(unit, trimmed(name), options) != rt::ok) return;
  const annealing_settings& s = object.settings;
  auto integer = [](int v) { return left_justified(rt::list_record({v}), 30); };
  auto real = [](double v) { return left_justified(rt::field_g(v, 12, 3), 30); };
  const std::string lines[15] = {
      write_in_line(real(s.radius), "dummy atom radius"),
      write_in_line(integer(s.max_order), "number of spherical harmonics"),
      write_in_line(real(s.proportion), "proportion of the curve to be fitted"),
      write_in_line(integer(s.knots), "number of supporting points/knots"),
      write_in_line(weighting_to_string(s.weighting), "weighting function"),
      write_in_line(integer(s.seed), "initial random seed"),
      write_in_line(integer(s.max_steps), "maximum number of steps"),
      write_in_line(integer(s.max_iterations), "maximum number of iterations"),
      write_in_line(integer(s.max_successes), "maximum number of successes"),
      write_in_line(integer(s.min_successes), "minimum number of successes"),
      write_in_line(real(s.temperature_factor), "temperature scheduling factor"),
      write_in_line(real(s.weight_rg), "Rg penalty weight"),
      write_in_line(real(s.weight_centre), "center penalty weight"),
      write_in_line(real(s.weight_looseness), "looseness penalty weight"),
      write_in_line(real(s.weight_anisometry), "anisometry penalty weight"),
  };
  for (const std::string& line : lines) write_checked(unit, line);
  close_result(unit);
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
    int unit = open_result(solvent_name);
    pdb_write_remarks(unit, software_text, overall, overall - particle, "solvent");
    pdb_write(set, unit, phase_solvent);
    close_result(unit);
  }
  const std::string& particle_name = object.output_names[output_pdb1];
  if (!is_blank(particle_name)) {
    int unit = open_result(particle_name);
    pdb_write_remarks(unit, software_text, overall, particle, "particle", r, volume,
                      dummy_atom_model_center(model), dummy_atom_model_rg(model),
                      dummy_atom_model_max_diameter(model.atoms, phase_particle), std::sqrt(object.last_rfactor));
    pdb_write(set, unit, phase_particle);
    close_result(unit);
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
  int unit = open_result(name);
  for (int i = 0; i < n; ++i)
    write_checked(unit, rt::format("(3E14.4)", {object.experimental_s[i], std::pow(10.0, target[i]),
                                                 std::pow(10.0, model[i])}));
  close_result(unit);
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
  int unit = open_result(name);
  write_checked(unit, rt::format("('   sExp  |  iExp |  Err | iFit(+Const) | SQRT(Chi)=',F8.3)",
                                 {fir_chi(intensity, error, ifit)}));
  for (int i = 0; i < m; ++i)
    write_checked(unit, rt::format("(4E14.4)", {s[i], intensity[i], error[i], ifit[i]}));
  close_result(unit);
}

}  // namespace veskan
