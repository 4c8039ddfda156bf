// Result files of korvel6.
#include "outputs.hpp"

#include <cmath>

#include "conditions.hpp"
#include "directories.hpp"
#include "euler.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "goal.hpp"
#include "identificator.hpp"
#include "inttext.hpp"
#include "loading.hpp"
#include "logfiles.hpp"
#include "pdbfile.hpp"
#include "plots.hpp"
#include "refatoms.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "runresults.hpp"
#include "symmates.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

namespace {

// Writes `copies` consecutive copies of the subunit, starting at copy `first_copy` (1-based), as
// one LOAPDB "WRITE" call inside cmdfile::write_records for this unit and file. The call gets
// every atom's name, preset_occupancy and preset_bfactor, and the matching slice of xyz.
void write_atoms(int unit, const std::string& file, const Subunit& subunit, std::vector<double>& xyz, int first_copy,
                 int copies) {
  int nat = subunit.natoms * copies;
  std::vector<std::string> names;
  names.reserve(nat);
  // The subunit's names are repeated once per copy, so name j of the block lines up with atom j of
  // every copy written.
  for (int c = 0; c < copies; ++c) names.insert(names.end(), subunit.atom_names.begin(), subunit.atom_names.end());
  std::vector<double> occ(nat, preset_occupancy), bfac(nat, preset_bfactor);
  double centre[3];
  int icheck = 0, ierr = 0;
  // The slice starts at copy `first_copy`'s first coordinate and holds 3 values per atom. For
  // example, natoms 100, first_copy 3 and copies 1 give offset 600 and 300 doubles.
  std::span<double> coords(xyz.data() + static_cast<std::size_t>(3) * subunit.natoms * (first_copy - 1), 3 * nat);
  cmdfile::write_records(unit, file, [&] {
    LOAPDB("WRITE", unit, nat, nat, "ALL", false, centre, true, coords, true, names, icheck, true, occ, true, bfac, ierr);
  });
}

}  // namespace

std::string output_folder(const RunState& state) {
  // An empty data_directory (none remembered) falls back to the folder the run started in.
  return state.data_directory.empty() ? state.start_directory : state.data_directory;
}

void enter_output_directory(const RunState& state) {
  const std::string dir = output_folder(state);
  // With both folders empty the working directory is left as it is, and no warning is written.
  if (dir.empty()) return;
  if (!rt::change_directory(dir)) rt::write_list(screen_unit, {"Warning: cannot change directory to ", dir});
}

std::string step_record(const std::string& prefix, const StepReport& report, double cpu, double goal, double pen) {
  return cmdfile::step_record(prefix, report.step, report.temperature, report.successes, report.evaluations, cpu, goal,
                              pen);
}

std::string model_file_name(const RunState& state) {
  return cmdfile::beside_log(state.log_name, state.identificator + ".pdb");
}

std::string fit_file_name(const RunState& state, int i) {
  // The curve number is right-trimmed before it joins the identificator, so no trailing blanks end
  // up inside the file name.
  return cmdfile::beside_log(state.log_name, state.identificator + "-" + std::string(rt::trim_right(integer_text(i))) + ".fit");
}

std::vector<std::string> result_file_names(const RunState& state) {
  // The order is the log, then the model file, then for each curve its fit file followed by its
  // plot file.
  std::vector<std::string> results = {state.log_name, model_file_name(state)};
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    results.push_back(fit_file_name(state, i));
    results.push_back(plot_file_name(state, i));
  }
  return results;
}

std::vector<std::string> result_inputs(const RunState& state) {
  std::vector<std::string> inputs;
  // For each subunit its Alms and PDB names come as a pair, then each curve's data file, then the
  // conditions and command files, then the absolute paths held in input_paths.
  for (const Subunit& s : state.subunits) inputs.insert(inputs.end(), {s.alms_name, s.pdb_name});
  for (const Curve& c : state.curves) inputs.push_back(c.file_name);
  inputs.insert(inputs.end(), {state.conditions_file, state.command_file});
  inputs.insert(inputs.end(), state.input_paths.begin(), state.input_paths.end());
  return inputs;
}

// The input list is rebuilt on every call, so a file opened since the last call is protected as
// well.
rt::ReplaceCheck own_result(const RunState& state, cmdfile::ResultKind kind, int unit) {
  return cmdfile::own_result(cmdfile::korvel_program, kind, result_inputs(state), unit);
}

// Copy 1 is the subunit's own atoms rotated by the Euler rotation of `orientation` and shifted by
// `position`. The icosahedral and cubic routines then fill the other copies from the first natoms
// atoms. Any other symmetry builds copy j by rotating copy 1 about the origin with
// axial_copy_angles(j), with no shift of its own.
std::vector<double> placed_copies(const RunState& state, int k, const std::array<double, 3>& orientation,
                                  const std::array<double, 3>& position) {
  const Subunit& subunit = state.subunits[k - 1];
  const int natoms = subunit.natoms;
  const int ntot = state.symmetry.ntot;
  // Room for every copy, sized for this subunit (60 copies of 50000 atoms for PICO at most).
  std::vector<double> xyz(static_cast<std::size_t>(3) * natoms * ntot, 0.0);
  double R[9];
  EULROT(orientation[0], orientation[1], orientation[2], R);
  // Each atom's 3 coordinates are rotated from subunit.xyz, the unplaced atoms, into the same slot
  // of copy 1 before the shift.
  for (int i = 0; i < natoms; ++i) {
    MATVEC(R, 3, 3, 3, 0, subunit.xyz.data() + 3 * i, xyz.data() + 3 * i);
    for (int c = 0; c < 3; ++c) xyz[3 * i + c] += position[c];
  }
  if (state.symmetry.icosahedral() || state.symmetry.cubic()) {
    std::string symbol = rt::fixed_text(4, state.symmetry.symbol);  // a failure never changes the run's symbol
    // A separate copy of natoms is passed, so the symmetry routine cannot change the count used
    // below.
    int nat = natoms;
    if (state.symmetry.icosahedral()) ICOSYM(symbol, nat, natoms * ntot, xyz.data());
    else CUBSYM(symbol, nat, natoms * ntot, xyz.data());
    return xyz;
  }
  // Copy j reads copy 1, which is already placed, and writes from atom index (j-1)·natoms. For
  // example, natoms 100 and j 3 write from coordinate 600.
  for (int j = 2; j <= ntot; ++j) {
    const std::array<double, 3> a = axial_copy_angles(state.symmetry, j);
    EULROT(a[0], a[1], a[2], R);
    for (int i = 0; i < natoms; ++i)
      MATVEC(R, 3, 3, 3, 0, xyz.data() + 3 * i, xyz.data() + 3 * (static_cast<std::size_t>(j - 1) * natoms + i));
  }
  return xyz;
}

// The REMARK block comes first: description, step record, the raw penalties, then each penalty
// times its weight, the overall centre and the chi values. The conditions table follows when there
// are conditions, then each subunit's header and atoms. The file is opened only after own_result
// has checked what it may replace.
void write_model_file(RunState& state, const BestState& best, const StepReport& report, double cpu) {
  const int unit = file_unit;
  const std::string file = model_file_name(state);
  cmdfile::open_result(unit, output_folder(state), file, own_result(state, cmdfile::ResultKind::model, unit));
  const Penalties& p = best.penalties;
  const PenaltyWeights& w = state.weights;
  rt::write_line(unit, "REMARK Project description:   " + rt::fixed_text(description_length, state.description));
  rt::write_line(unit, step_record("REMARK", report, cpu, best.goal, p.total));
  // The same pair format also serves the "Cont" lines, which give only one label and value.
  const char* pair_format = "('REMARK',A,F10.5,A,F10.5)";
  rt::write_formatted(unit, pair_format, {" Discog: ", p.disconnectivity, " Cross: ", p.cross});
  rt::write_formatted(unit, pair_format, {" Anisom: ", p.anisometry, " Center: ", p.shift});
  rt::write_formatted(unit, pair_format, {" Cont:   ", p.contacts});
  rt::write_line(unit, "REMARK - Weighted penalties - ");
  rt::write_formatted(unit, pair_format,
                      {" Discog: ", w.disconnectivity * p.disconnectivity, " Cross:  ", w.cross * p.cross});
  rt::write_formatted(unit, pair_format, {" Anisom: ", w.anisometry * p.anisometry, " Center: ", w.shift * p.shift});
  rt::write_formatted(unit, pair_format, {" Cont:   ", w.contacts * p.contacts});
  rt::write_formatted(unit, "(A,3F8.3)", {"REMARK Overall center: ", p.centre[0], p.centre[1], p.centre[2]});
  for (const std::string& record : chi_records("REMARK The best chi values:", best.chi2)) rt::write_line(unit, record);

  const int nsub = static_cast<int>(state.subunits.size());
  // The nearest-pair table is written only when the run has conditions; otherwise no placement is
  // changed here.
  if (!state.conditions.empty()) {
    // The nearest pairs in the best state's placement; the present placement is put back after.
    for (int k = 1; k <= nsub; ++k) place_reference_atoms(state, k, best.orientation[k - 1], best.position[k - 1]);
    rt::write_line(unit, "REMARK Cond Sub Res        Sub Res         Dist    Pen");
    for (std::size_t c = 0; c < state.conditions.size(); ++c) {
      const NearestPair n = nearest_pair(state, state.conditions[c]);
      auto residue = [&](int copy, int atom) {
        // Copy numbers cycle through the subunits: with 2 subunits, copy 3 belongs to subunit 1.
        const Subunit& s = state.subunits[(copy - 1) % nsub];
        // `atom` is a 1-based index into reference_atoms, which in turn holds a 1-based index into
        // atom_names.
        const std::string block = rt::fixed_text(atom_name_length, s.atom_names[s.reference_atoms[atom - 1] - 1]);
        return block.substr(6, 9);  // PDB columns 18-26: residue name, column 21, chain, residue number
      };
      rt::write_formatted(unit, "('REMARK ',2I3,3X,A,I3,3X,A,2F8.3)",
                          {static_cast<int>(c + 1), n.copy1, residue(n.copy1, n.atom1), n.copy2,
                           residue(n.copy2, n.atom2), n.distance, best.condition_penalties[c]});
    }
    for (int k = 1; k <= nsub; ++k) place_reference_atoms(state, k);
  }

  for (int k = 1; k <= nsub; ++k) {
    const Subunit& s = state.subunits[k - 1];
    const std::array<double, 3>& angles = best.orientation[k - 1];
    rt::write_line(unit, "REMARK ********************************");
    rt::write_line(unit, "REMARK Amplitudes file (reference) " + s.alms_name);
    rt::write_line(unit, "REMARK Evaluated from  PDB file    " + s.pdb_name);
    rt::write_formatted(unit, "(A,3F8.3)", {"REMARK Old center positioned at", s.old_centre[0], s.old_centre[1],
                                            s.old_centre[2]});
    // Orientations are kept in radians and written in degrees.
    rt::write_formatted(unit, "(A,3F8.3)", {"REMARK Rotated by Euler angles ", angles[0] * radians_to_degrees,
                                            angles[1] * radians_to_degrees, angles[2] * radians_to_degrees});
    rt::write_formatted(unit, "(A,3F8.3)", {"REMARK New center positioned at", best.position[k - 1][0],
                                            best.position[k - 1][1], best.position[k - 1][2]});
    std::vector<double> xyz = placed_copies(state, k, angles, best.position[k - 1]);
    // For icosahedral or cubic symmetry all copies go out in one write followed by a single TER.
    // For other symmetries each copy is written on its own and followed by TER.
    if (state.symmetry.icosahedral() || state.symmetry.cubic()) {
      write_atoms(unit, file, s, xyz, 1, state.symmetry.ntot);
      rt::write_line(unit, "TER");
    } else {
      for (int c = 1; c <= state.symmetry.ntot; ++c) {
        write_atoms(unit, file, s, xyz, c, 1);
        rt::write_line(unit, "TER");
      }
    }
  }
  cmdfile::close_result(unit, file);
}

// Curve i (0-based) writes file <id>-(i+1).fit with its own chi value and fitted curve ifit[i].
// Each file gets its own replace check.
void write_fit_files(const RunState& state, const BestState& best) {
  for (std::size_t i = 0; i < state.curves.size(); ++i) {
    const Curve& curve = state.curves[i];
    cmdfile::write_fit_file(file_unit, output_folder(state), fit_file_name(state, static_cast<int>(i + 1)), best.chi2[i], curve.n,
                            curve.s.data(), curve.intensity.data(), curve.weight.data(), best.ifit[i].data(),
                            own_result(state, cmdfile::ResultKind::fit, file_unit));
  }
}

// The output directory is entered first, so the relative result paths below resolve there. The log
// stays open until the model and fit files are written, then it is closed.
void write_step_outputs(RunState& state, const BestState& best, const StepReport& report) {
  enter_output_directory(state);
  open_log_for_appending(state);
  // TUSED(1) is read again for the model file, so the CPU time in its REMARK can be slightly later
  // than the one on this line.
  const std::string line = step_record("", report, TUSED(1), best.goal, best.penalties.total);
  rt::write_line(screen_unit, line);
  rt::write_line(log_unit, line);
  const std::vector<std::string> chi = chi_records(" The best chi values:", best.chi2);
  for (const std::string& r : chi) rt::write_line(screen_unit, r);
  for (const std::string& r : chi) rt::write_line(log_unit, r);
  write_model_file(state, best, report, TUSED(1));
  write_fit_files(state, best);
  cmdfile::close_result(log_unit, state.log_name);
}

void open_log_for_appending(const RunState& state) {
  // The log's path is the output folder joined with the log name. The bare log name is passed as
  // well.
  cmdfile::open_log_for_appending(log_unit, cmdfile::result_path(output_folder(state), state.log_name), state.log_name);
}

}  // namespace korvel
