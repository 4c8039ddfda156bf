// Loading of the subunits and curves of a run.
#include "loading.hpp"

#include <algorithm>
#include <vector>

#include "almsfile.hpp"
#include "amplitude_limits.hpp"
#include "askans.hpp"
#include "curves.hpp"
#include "directories.hpp"
#include "datafile.hpp"
#include "dialogue.hpp"
#include "format.hpp"
#include "goal.hpp"
#include "guinier.hpp"
#include "loaders.hpp"
#include "logfiles.hpp"
#include "outputs.hpp"
#include "pdbfile.hpp"
#include "placement.hpp"
#include "result_names.hpp"
#include "runanswers.hpp"
#include "runfolder.hpp"
#include "freeform.hpp"
#include "results.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "subunits.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

void open_log(Dialogue& dialogue, RunState& state) {
  const std::string folder = output_folder(state);
  // The run's own folder is known now (a console run's is the first data file's): the run holds
  // it before it writes anything there, its error file moves there, and only then does it let the
  // folder it started in go, so that its error file always lies in a folder it holds.
  cmdfile::FatalPath& fatal = dialogue.fatal_path();
  if (!rt::same_file(folder, state.start_directory)) {
    cmdfile::take_run_folder(folder, error_file_name, dialogue.remembered_in(folder));
    fatal.set_error_file(cmdfile::result_path(folder, error_file_name));
    cmdfile::release_run_folder(state.start_directory);
  }
  for (;;) {
    const std::string refusal = cmdfile::log_name_taken(state.log_name, log_start_text, log_unit, folder);
    if (refusal.empty()) break;
    if (!dialogue.interactive()) fatal.stop(refusal);
    // The log name answered before is refused in the folder the run has moved to.
    refuse_answer("Log file name", state.log_name, refusal);
    dialogue.log_file();
  }
  // The error file belongs to the run's folder, wherever a file chooser moves later; an earlier
  // run's report goes now, so that a run killed from here on leaves none.
  fatal.set_error_file(cmdfile::result_path(folder, error_file_name));
  fatal.remove_error_file();
  const std::string path = cmdfile::result_path(folder, state.log_name);
  if (const std::string refusal = cmdfile::open_new_log(log_unit, path, state.log_name, cmdfile::korvel_program);
      !refusal.empty())
    dialogue.fatal(refusal);
  rt::write_list(log_unit, {log_start_text, state.start_date});
  cmdfile::log_folder_warnings(log_unit);
  OUTCSTR(log_unit, "Computation mode     ", state.mode);
  OUTCSTR(log_unit, "Project identificator", state.identificator);
  OUTCSTR(log_unit, "Project decsription", state.description);
  OUTINUM(log_unit, "Random sequence initialized from", state.seed_hhmmss);
  OUTINUM(log_unit, "Total number of subunits", static_cast<int>(state.subunits.size()));
  if (state.symmetry.icosahedral()) OUTCSTR(log_unit, "Point symmetry of the particle ", "Icosahedral");
  else OUTCSTR(log_unit, "Point symmetry of the particle", state.symmetry.symbol);
  OUTINUM(log_unit, "Number of equivalent positions ", state.symmetry.ntot);
  OUTINUM(log_unit, "Total number of scattering curves", static_cast<int>(state.curves.size()));
  cmdfile::flush_log(log_unit, state.log_name);
  dialogue.log_opened();
}

void echo_curve(const RunState& state, int i, const std::string& ordinal) {
  const Curve& curve = state.curves[i - 1];
  OUTINUM2(log_unit, ordinal + " construct, the first and the last subunits", curve.first_subunit,
           curve.last_subunit, "   and ");
  OUTCSTR(log_unit, "File name, " + ordinal + " experimental data", curve.file_name);
}

namespace {

// Curve i's data file, named by the dialogue and read, asked again (interactive) or ending the run
// (command file) until it loads with enough points.
void read_curve_file(Dialogue& dialogue, RunState& state, int i) {
  Curve& curve = state.curves[i - 1];
  const std::string question = "Enter file name, " + dialogue.ordinals()[i - 1] + " experimental data";
  for (;;) {
    curve.file_name = dialogue.data_file_name(i);
    const std::string unreadable = " Error opening data file " + curve.file_name;
    dialogue.set_message(unreadable);
    std::string title = rt::blank_text(curve_title_length);
    curve.s.assign(max_curve_points, 0.0);
    curve.intensity.assign(max_curve_points, 0.0);
    curve.sigma.assign(max_curve_points, 0.0);
    int npts = 0, ierr = 0;
    double relerr = 0.0;
    LOAINT("READ", file_unit, curve.file_name, title, curve.s.data(), curve.intensity.data(), curve.sigma.data(),
           max_curve_points, npts, relerr, ierr);
    if (ierr >= 0 && npts >= min_guinier_points) {
      curve.title = std::string(rt::trim_right(title));
      curve.loaded_points = curve.n = npts;
      curve.s.resize(npts);
      curve.intensity.resize(npts);
      curve.sigma.resize(npts);
      state.input_paths.push_back(cmdfile::absolute_path(curve.file_name));
      return;
    }
    const std::string refusal = ierr == loader_open_failed ? unreadable + ": " + loader_open_reason()
                                : ierr < 0 ? values_out_of_range_message(curve.file_name)
                                           : " Fewer than 10 points in data file " + curve.file_name;
    // A name that did not open may be a record meant for another question: the line shows it.
    const std::string what = "the data file of the " + dialogue.ordinals()[i - 1] + " curve";
    if (!dialogue.interactive())
      dialogue.fatal(ierr == loader_open_failed ? refusal + dialogue.command_record(what) : refusal);
    refuse_answer(question, taken_answer(), refusal);
  }
}

}  // namespace

void load_curve(Dialogue& dialogue, RunState& state, int i) {
  read_curve_file(dialogue, state, i);
  if (i == 1) {
    // The run's folder: where a command-file run started, else the first data file's folder.
    if (dialogue.interactive())
      state.data_directory = cmdfile::folder_of(cmdfile::absolute_path(state.curves[0].file_name));
    open_log(dialogue, state);
  }
  echo_curve(state, i, dialogue.ordinals()[i - 1]);
  prepare_curve(dialogue, state, i);
}

void check_curves_on_grid(Dialogue& dialogue, RunState& state) {
  const auto on_grid = [&](int i) {
    const Curve& curve = state.curves[i - 1];
    return cmdfile::CurveOffGrid{curve.file_name, points_on_grid(state, curve), curve.n, state.grid[state.ns - 1],
                                 curve.s[curve.n - 1], curve.angular_units, min_guinier_points};
  };
  // At a terminal: the curve again, from its data file on; its construct stays.
  dialogue.refuse_curves_off_grid(static_cast<int>(state.curves.size()), on_grid, [&](int i) {
    read_curve_file(dialogue, state, i);
    echo_curve(state, i, dialogue.ordinals()[i - 1]);
    prepare_curve(dialogue, state, i);
  });
}

void prepare_curve(Dialogue& dialogue, RunState& state, int i) {
  Curve& curve = state.curves[i - 1];
  const std::string& ordinal = dialogue.ordinals()[i - 1];
  OUTINUM(screen_unit, "Number of experimental points found", curve.n);
  OUTINUM(log_unit, "Number of experimental points found", curve.n);
  curve.angular_units = dialogue.angular_units(i);
  const double factor = apply_angular_units(curve);
  if (factor != 1.0) {
    OUTDNUM(screen_unit, "Angular units multiplied by", factor);
    OUTDNUM(log_unit, "Angular units multiplied by", factor);
  }
  // A range refused leaves nothing behind: the points it would keep are written once it is taken.
  const cmdfile::RealCheck enough_points = [&](double f) {
    const int points = fitting_range_points(curve, f);
    if (points < min_fit_points) return " Fewer than 2 points in the fitting range of the " + ordinal + " curve";
    if (points < min_guinier_points)
      return " Fewer than 10 points for the Guinier estimate of the " + ordinal + " curve";
    return std::string();
  };
  curve.fitting_range = dialogue.fitting_range(i, curve.fitting_range, enough_points);
  const int points = fitting_range_points(curve, curve.fitting_range);
  if (curve.fitting_range < 1.0) {
    OUTINUM(screen_unit, "Number of points reduced to", points);
    OUTINUM(log_unit, "Number of points reduced to", points);
  }
  curve.n = points;
  int nrg = 0;
  double errrg = 0.0, i0 = 0.0, erri0 = 0.0, prob = 0.0;
  ESTRG(curve.n, curve.s.data(), curve.intensity.data(), curve.sigma.data(), nrg, 0, curve.rg, errrg, i0, erri0,
        prob);
  curve.guinier_points = nrg;
  for (const int unit : {screen_unit, log_unit}) {
    OUTDNUM(unit, "Experimental radius of gyration    ", curve.rg);
    OUTINUM(unit, "Number of points in the Guinier Plot", nrg);
  }
  set_weights(curve, state.w0);
}

namespace {

// The warning that a subunit's order is cut to the first subunit's.
std::vector<rt::Arg> capped_order_line(int lm_first) {
  return {" Warning:  Lm reduced to that of the first subunit:", lm_first};
}

// Reads the atoms of subunit k from its PDB file. not_opened when the file does not open (refusal
// gets the line that says why), too_many when it holds more atoms than a subunit may have (with the
// line that says so).
enum class PdbLoad { loaded, not_opened, too_many };
PdbLoad load_subunit_atoms(Dialogue& dialogue, Subunit& subunit, std::string& refusal) {
  refusal = open_named_pdb(file_unit, subunit.pdb_name, subunit.alms_name);
  if (!refusal.empty()) return PdbLoad::not_opened;
  dialogue.set_message(" Error reading pdb file " + subunit.pdb_name);
  subunit.xyz.assign(3 * static_cast<std::size_t>(max_atoms), 0.0);
  subunit.atom_names.assign(max_atoms, rt::blank_text(atom_name_length));
  int nat = 0, icheck = 0, ierr = 0;
  double centre[3] = {0.0, 0.0, 0.0};
  LOAPDB("READ", file_unit, max_atoms, nat, "ALL", true, centre, true, subunit.xyz, true, subunit.atom_names, icheck,
         false, {}, false, {}, ierr);
  rt::close_unit(file_unit);
  if (ierr < 0) {
    rt::write_list(screen_unit, {" Number of atoms exceeds ", max_atoms});
    return PdbLoad::too_many;
  }
  subunit.natoms = nat;
  subunit.xyz.resize(3 * static_cast<std::size_t>(nat));
  subunit.atom_names.resize(nat);
  subunit.old_centre = {centre[0], centre[1], centre[2]};
  return PdbLoad::loaded;
}

}  // namespace

void load_subunit(Dialogue& dialogue, RunState& state, int k) {
  Subunit& subunit = state.subunits[k - 1];
  const std::string& ordinal = dialogue.ordinals()[k - 1];
  const std::string question = "Amplitudes, " + ordinal + " subunit";
  std::string name = dialogue.alms_file_name(k);
  // A name whose files cannot be used ends a command-file run; typed on the console it is refused.
  const auto refused = [&](const std::string& fatal_message, const std::string& reason_line) {
    name = dialogue.file_refused(question, fatal_message, reason_line, "alm", alms_name_length);
  };
  for (;;) {
    subunit.alms_name = name;
    const std::string unreadable = " Error reading amplitudes file " + name;
    dialogue.set_message(unreadable);
    std::string mismatch;
    const AlmsLoad alms = load_subunit_amplitudes(state, k, mismatch);
    if (alms != AlmsLoad::loaded) {
      // The loader's line has named both files of a grid that differs.
      // A name that did not open may be a record meant for another question: the fatal line shows it.
      const bool opened = alms != AlmsLoad::not_opened;
      const std::string why = opened ? unreadable : unreadable + ": " + loader_open_reason();
      const std::string record = opened ? "" : dialogue.command_record("the Alms file of the " + ordinal + " subunit");
      refused(mismatch.empty() ? why + record : mismatch,
              mismatch.empty() ? why : reason_naming(" The s grid differs from the first subunit's", name));
      continue;
    }
    const std::string too_large = cmdfile::shift_table_refusal(name, subunit.lm, state.selection, state.ns);
    if (!too_large.empty()) {
      refused(too_large, too_large);
      continue;
    }
    std::string refusal;
    const PdbLoad pdb = load_subunit_atoms(dialogue, subunit, refusal);
    if (pdb == PdbLoad::loaded) break;
    if (pdb == PdbLoad::not_opened) refused(refusal, refusal);
    else refused(" Number of atoms exceeds NATMAX ",
                 reason_naming(" Too many atoms in the PDB file " + subunit.pdb_name + " of", name));
  }
  // Logged once taken: a refused name leaves nothing in the log.
  OUTCSTR(log_unit, question, name);
  log_subunit_amplitudes(state, k);
  state.input_paths.insert(state.input_paths.end(),
                           {cmdfile::absolute_path(subunit.alms_name), cmdfile::absolute_path(subunit.pdb_name)});
  finish_subunit(dialogue, state, k);
}

void finish_subunit(Dialogue& dialogue, RunState& state, int k) {
  Subunit& subunit = state.subunits[k - 1];
  state.nattot += subunit.natoms;
  for (const int unit : {screen_unit, log_unit})
    rt::write_formatted(unit, "(' Current subunit: ',I6,' atoms read, center at ',3F8.2)",
                        {subunit.natoms, subunit.old_centre[0], subunit.old_centre[1], subunit.old_centre[2]});
  subunit.position = subunit.old_centre;

  // The Guinier radius of the subunit's own intensity, errors 1 %.
  const int ns = state.ns;
  std::vector<double> intensity(ns), errors(ns);
  INTSUM(subunit.reference, 0, subunit.lm, ns, intensity.data());
  for (int j = 0; j < ns; ++j) errors[j] = 0.01 * intensity[j];
  int nrg = 0;
  double errrg = 0.0, i0 = 0.0, erri0 = 0.0, prob = 0.0;
  ESTRG(ns, state.grid.data(), intensity.data(), errors.data(), nrg, 0, subunit.rg, errrg, i0, erri0, prob);
  state.rgmax = std::max(state.rgmax, subunit.rg);

  centre_atoms(subunit, k);
  dialogue.initial_placement(k);
  dialogue.fixed_and_steps(k);
  place_subunit(state, subunit);
}

AlmsLoad load_subunit_amplitudes(RunState& state, int k, std::string& mismatch) {
  Subunit& subunit = state.subunits[k - 1];
  std::string title = rt::blank_text(alms_title_length);
  int lm = 0;
  const AlmsLoad loaded = load_body_alms(file_unit, subunit.alms_name, k == 1 ? "" : state.subunits[0].alms_name,
                                         title, lm, subunit.reference, state.grid, state.selection, mismatch);
  if (loaded != AlmsLoad::loaded) return loaded;
  if (k == 1) {
    state.ns = static_cast<int>(state.grid.size());
    state.lm_grid = lm;
  }
  const int lm_first = k == 1 ? -1 : state.subunits[0].lm;
  const UsedOrder used = used_order(lm, lm_first);
  if (used.reduced_to_used) rt::write_list(screen_unit, {" KORVEL --W- Lm reduced to compute cross term"});
  const int lm_compared = used.reduced_to_used ? used_amplitude_order : lm;
  if (k > 1 && lm_compared != lm_first) {
    rt::write_list(screen_unit, {" Warning:  different LMs ", lm_first, lm_compared});
    // A higher order than subunit 1's would lose its top orders when the subunit moves.
    if (used.capped_at_first) rt::write_list(screen_unit, capped_order_line(lm_first));
  }
  subunit.lm_loaded = lm;
  subunit.lm = used.lm;
  subunit.alms_title = std::string(rt::trim_right(title));
  subunit.pdb_name = pdb_name_from_title(subunit.alms_title).value_or("");
  return AlmsLoad::loaded;
}

void log_subunit_amplitudes(const RunState& state, int k) {
  const Subunit& subunit = state.subunits[k - 1];
  log_body_alms(log_unit, state.ns, subunit.lm_loaded);
  if (k > 1) {
    const int lm_first = state.subunits[0].lm;
    const UsedOrder used = used_order(subunit.lm_loaded, lm_first);
    const int lm_compared = used.reduced_to_used ? used_amplitude_order : subunit.lm_loaded;
    if (lm_compared != lm_first && used.capped_at_first) rt::write_list(log_unit, capped_order_line(lm_first));
  }
  log_body_files(log_unit, subunit.alms_title, subunit.pdb_name);
}

}  // namespace korvel
