// Result files of trelk8e.
#include "outputs.hpp"

#include <cmath>

#include "chainangles.hpp"
#include "dialogue.hpp"
#include "directories.hpp"
#include "dihedrals.hpp"
#include "euler.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "goal.hpp"
#include "identificator.hpp"
#include "initial_structure.hpp"
#include "logfiles.hpp"
#include "inttext.hpp"
#include "model.hpp"
#include "pdbfile.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "runresults.hpp"
#include "symmates.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace trelk {

namespace {

// Used only for the symmetry turns of the domain copies, as 2 pi j / nfold about z and as the pi
// flip of the dihedral copies.
constexpr double pi = 3.141592653589793;

// The curve or fit number as text with trailing blanks cut, so that curve 12 gives "t-12.dat" and
// not a padded name.
std::string number(int i) { return std::string(rt::trim_right(integer_text(i))); }

// The record of residue i of the CA model at position p.
std::string residue_record(const RunState& state, int i, const double* p) {
  // Residue i is 1-based; its neighbour list starts neighbour_slots entries into the flat array
  // for each earlier residue. A CA model without neighbour lists or second codes writes a null
  // list, zero neighbours and second code 0.
  const CaModel& ca = state.ca;
  const int* inb = ca.neighbours.empty() ? nullptr : ca.neighbours.data() + neighbour_slots * (i - 1);
  const int nnb = ca.neighbour_count.empty() ? 0 : ca.neighbour_count[i - 1];
  const int second = ca.second_code.empty() ? 0 : ca.second_code[i - 1];
  return ca_record(i, ca.name[i - 1], p, ca.code[i - 1], second, inb ? nnb : 0, inb);
}

// Writes the domain's atoms placed by its best orientation and position and then turned by the
// Euler angles turn (none for the domain itself), followed by "TER".
void write_domain_atoms(int unit, const std::string& file, const Domain& d, const std::array<double, 3>& orientation,
                        const std::array<double, 3>& position, const double* turn) {
  // Each atom is rotated by the orientation matrix and then shifted by the position. When turn is
  // given, its rotation acts on the already placed atom, so the copy turns about the model's own
  // axes and not about the domain's centre.
  const int nat = d.natoms;
  std::vector<double> xyz(3 * static_cast<std::size_t>(nat));
  double R[9], T[9];
  EULROT(orientation[0], orientation[1], orientation[2], R);
  if (turn) EULROT(turn[0], turn[1], turn[2], T);
  for (int i = 0; i < nat; ++i) {
    double placed[3];
    MATVEC(R, 3, 3, 3, 0, d.xyz.data() + 3 * i, placed);
    for (int c = 0; c < 3; ++c) placed[c] += position[c];
    if (turn) MATVEC(T, 3, 3, 3, 0, placed, xyz.data() + 3 * i);
    else
      for (int c = 0; c < 3; ++c) xyz[3 * i + c] = placed[c];
  }
  std::vector<std::string> names(d.atom_names);
  std::vector<double> occ(nat, preset_occupancy), bfac(nat, preset_bfactor);
  double centre[3];
  int count = nat, icheck = 0, ierr = 0;
  // A domain with no atoms writes no atom records, only the TER below.
  if (nat > 0)
    cmdfile::write_records(unit, file, [&] {
      LOAPDB("WRITE", unit, nat, count, "ALL", false, centre, true, xyz, true, names, icheck, true, occ, true, bfac,
             ierr);
    });
  rt::write_line(unit, "TER");
}

}  // namespace

// Every result goes to the log's folder, so moving the log moves the model and fit files with it.
std::string model_file_name(const RunState& state) {
  return cmdfile::beside_log(state.log_name, state.identificator + ".pdb");
}

std::string fit_file_name(const RunState& state, int i) {
  return cmdfile::beside_log(state.log_name, state.identificator + "-" + number(i) + ".fit");
}

std::string curve_file_name(int c) { return "t-" + number(c) + ".dat"; }

std::string curve_file_name(const RunState& state, int c) { return cmdfile::beside_log(state.log_name, curve_file_name(c)); }

// The order is the log, the model file, then for each curve its fit file followed by its
// theoretical curve file.
std::vector<std::string> result_file_names(const RunState& state) {
  std::vector<std::string> results = {state.log_name, model_file_name(state)};
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    results.push_back(fit_file_name(state, i));
    results.push_back(curve_file_name(state, i));
  }
  return results;
}

// The structure, command and conditions files, then each domain's Alms and PDB file, then each
// curve's data file; own_result keeps results from replacing any of these.
std::vector<std::string> result_inputs(const RunState& state) {
  std::vector<std::string> inputs = {state.structure_name, state.command_file, state.conditions_file};
  for (const Domain& d : state.domains) inputs.insert(inputs.end(), {d.alms_name, d.pdb_name});
  for (const Curve& c : state.curves) inputs.push_back(c.file_name);
  return inputs;
}

rt::ReplaceCheck own_result(const RunState& state, cmdfile::ResultKind kind, int unit) {
  return cmdfile::own_result(cmdfile::trelk_program, kind, result_inputs(state), unit);
}

// A missing or empty file under a curve file name is passed over; only a non-empty file without
// the theoretical layout is reported, and only the first such one.
std::string foreign_curve_file(const RunState& state) {
  for (int c = 1; c <= static_cast<int>(state.curves.size()); ++c) {
    const std::string name = curve_file_name(state, c);
    if (rt::file_exists(name) && !rt::is_empty_file(name) && !cmdfile::is_theoretical_curve_file(name, curve_file_unit))
      return name;
  }
  return "";
}

void write_model_file(const RunState& state, double cpu) {
  const int unit = file_unit;
  const BestState& best = state.best;
  const Penalties& p = best.penalties;
  const PenaltyWeights& w = state.weights;
  const std::string file = model_file_name(state);
  cmdfile::open_result(unit, "", file, own_result(state, cmdfile::ResultKind::model, unit));
  rt::write_line(unit, "REMARK Project description:   " + rt::fixed_text(description_length, state.description));
  rt::write_line(unit, cmdfile::step_record("REMARK", state.step, state.temperature, state.successes,
                                            state.evaluations, cpu, best.goal, p.total));
  for (const std::string& r : cmdfile::chi_records("REMARK The best chi values:", best.chi2)) rt::write_line(unit, r);

  // The format writes "REMARK" before its text and value pairs; the calls that give only one pair
  // stop once their list runs out.
  const char* pair = "('REMARK',A,F10.5,A,F10.5)";
  rt::write_formatted(unit, pair, {" Ang:   ", p.angle, "     Dih:    ", p.dihedral});
  rt::write_formatted(unit, pair, {" Cross: ", p.cross, "     Center: ", p.shift});
  // Ten loops to a record; an eleventh continues on a further record that starts with the text.
  std::vector<double> rg, dist;
  double rg_sum = 0.0, dist_sum = 0.0;
  for (const Loop& loop : best.loops) {
    rg.emplace_back(loop.rg_penalty);
    dist.emplace_back(loop.distance_penalty);
    // The Rg sum carries each loop's own weight, while the distance sum is summed raw and weighted
    // once by the global distance weight below. The per-loop lists above stay unweighted.
    rg_sum += loop.weight * loop.rg_penalty;
    dist_sum += loop.distance_penalty;
  }
  for (const std::string& r : cmdfile::value_records("REMARK RG Penalties: ", rg, 10, 5)) rt::write_line(unit, r);
  for (const std::string& r : cmdfile::value_records("REMARK Dist Penalt.: ", dist, 10, 5)) rt::write_line(unit, r);
  rt::write_formatted(unit, pair, {" Cont Penalt.: ", p.contacts});
  rt::write_line(unit, "REMARK - Weighted penalties - ");
  rt::write_formatted(unit, pair, {" Ang:   ", w.angle * p.angle, "     Dih:    ", w.dihedral * p.dihedral});
  rt::write_formatted(unit, pair, {" Cross: ", w.cross * p.cross, "     Center: ", w.shift * p.shift});
  rt::write_formatted(unit, pair, {" Rg:    ", rg_sum});
  rt::write_formatted(unit, pair, {" Dist:  ", w.distance * dist_sum});
  rt::write_formatted(unit, pair, {" Cont:  ", w.contacts * p.contacts});
  rt::write_formatted(unit, "(A,3F8.3)", {"REMARK Overall center: ", p.centre[0], p.centre[1], p.centre[2]});

  // The best CA positions with their symmetry mates.
  const int n = state.ca.n;
  std::vector<double> xyz(best.xyz);
  // The copy is widened to nsym blocks of n residues; GENSYMATE fills the blocks after the first.
  // Copy c of residue i then sits at 3((c-1)n + i-1).
  xyz.resize(3 * static_cast<std::size_t>(n) * state.nsym);
  GENSYMATE(state.symmetry, n, n * state.nsym, xyz.data());

  if (!state.conditions.empty()) {
    rt::write_line(unit, "REMARK Cond Chain Res       Chain Res       Dist    Pen");
    for (std::size_t c = 0; c < state.conditions.size(); ++c) {
      const NearestPair np = nearest_pair(state.conditions[c], n, xyz.data());
      // A condition without a stored penalty is printed with penalty 0.
      const double pen = c < best.condition_penalties.size() ? best.condition_penalties[c] : 0.0;
      // A residue number outside 1..n is named by three blanks instead of indexing past the name
      // list.
      auto name = [&](int r) { return r >= 1 && r <= n ? state.ca.name[r - 1] : std::string("   "); };
      rt::write_formatted(unit, "('REMARK ',2I3,5X,A,2I4,5X,A,I4,2F8.3)",
                          {static_cast<int>(c + 1), np.copy1, name(np.residue1), np.residue1, np.copy2,
                           name(np.residue2), np.residue2, np.distance, pen});
    }
  }

  // The chain: dummy residues as records of the initial structure, a block per domain.
  for (int i = 1; i <= n; ++i) {
    const int code = state.ca.code[i - 1];
    // Codes below the domain code are dummy residues and are written as records of the initial
    // structure at their best positions.
    if (code < domain_code) {
      rt::write_line(unit, residue_record(state, i, xyz.data() + 3 * (i - 1)));
      continue;
    }
    const int k = state.ca.domain[i - 1];
    // A domain's block is written once, at its first residue; its other residues, and any
    // domain-coded residue with no domain, write nothing.
    if (k == 0 || state.domains[k - 1].first != i) continue;
    const Domain& d = state.domains[k - 1];
    // TER closes the preceding chain records, but not before the very first record of the file.
    if (i != 1) rt::write_line(unit, "TER");
    const std::array<double, 3>& a = best.orientation[k - 1];
    const std::array<double, 3>& pos = best.position[k - 1];
    rt::write_line(unit, "REMARK *******************************");
    rt::write_line(unit, "REMARK Amplitudes file (reference) " + std::string(rt::trim_right(d.alms_name)));
    rt::write_line(unit, "REMARK Evaluated from PDB file     " + std::string(rt::trim_right(d.pdb_name)));
    rt::write_formatted(unit, "(A,3F8.3)",
                        {"REMARK Old center positioned at", d.old_centre[0], d.old_centre[1], d.old_centre[2]});
    // Orientations are kept in radians and shown in degrees.
    rt::write_formatted(unit, "(A,3F8.3)", {"REMARK Rotated by Euler angles ", a[0] * radians_to_degrees,
                                            a[1] * radians_to_degrees, a[2] * radians_to_degrees});
    rt::write_formatted(unit, "(A,3F8.3)", {"REMARK New center positioned at", pos[0], pos[1], pos[2]});
    write_domain_atoms(unit, file, d, a, pos, nullptr);
  }

  // Symmetry copies of the dummy residues, then of the domains.
  for (int c = 2; c <= state.nsym; ++c) {
    for (int i = 1; i <= n; ++i)
      if (state.ca.code[i - 1] < domain_code)
        rt::write_line(unit, residue_record(state, i, xyz.data() + 3 * (static_cast<std::size_t>(c - 1) * n + i - 1)));
    rt::write_line(unit, "TER");
  }
  for (std::size_t k = 0; k < state.domains.size(); ++k) {
    // nfold - 1 copies turned about z. With nfold 3 these are turns of 120 and 240 degrees; the
    // untouched domain is the identity copy.
    for (int j = 1; j <= state.nfold - 1; ++j) {
      const double turn[3] = {0.0, 0.0, 2.0 * pi * j / state.nfold};
      write_domain_atoms(unit, file, state.domains[k], best.orientation[k], best.position[k], turn);
    }
    // With ndih 2 come nfold more copies flipped by beta = pi, for j = 1..nfold. With nfold 2 the
    // turns are (0, pi, pi) and (0, pi, 2 pi).
    if (state.ndih == 2)
      for (int j = 1; j <= state.nfold; ++j) {
        const double turn[3] = {0.0, pi, 2.0 * pi * j / state.nfold};
        write_domain_atoms(unit, file, state.domains[k], best.orientation[k], best.position[k], turn);
      }
  }
  cmdfile::close_result(unit, file);
}

void write_fit_files(const RunState& state) {
  for (std::size_t i = 0; i < state.curves.size(); ++i) {
    const Curve& curve = state.curves[i];
    // Curves are 1-based in the file names but 0-based in the best chi and fit arrays.
    cmdfile::write_fit_file(file_unit, "", fit_file_name(state, static_cast<int>(i + 1)), state.best.chi2[i], curve.n,
                            curve.s.data(), curve.intensity.data(), curve.weight.data(), state.best.fit[i].data(),
                            own_result(state, cmdfile::ResultKind::fit, file_unit));
  }
}

void open_log_for_appending(const RunState& state) {
  cmdfile::open_log_for_appending(log_unit, state.log_name, state.log_name);
}

// The log is opened first because the step line and chi values go to it as well as to the screen.
// The model file reads the CPU time again, so its REMARK time can differ slightly from the step
// line. The log is closed only after all results are written.
void write_step_outputs(const RunState& state) {
  open_log_for_appending(state);
  const double cpu = TUSED(1);
  const std::string line = cmdfile::step_record("", state.step, state.temperature, state.successes,
                                                state.evaluations, cpu, state.best.goal, state.best.penalties.total);
  rt::write_line(screen_unit, line);
  rt::write_line(log_unit, line);
  const std::vector<std::string> chi = cmdfile::chi_records(" The best chi values:", state.best.chi2);
  for (const std::string& r : chi) rt::write_line(screen_unit, r);
  for (const std::string& r : chi) rt::write_line(log_unit, r);
  write_model_file(state, TUSED(1));
  write_fit_files(state);
  cmdfile::close_result(log_unit, state.log_name);
}

void write_final_outputs(RunState& state) {
  const BestState& best = state.best;
  // Each domain's current amplitudes are overwritten with its best placement, which is why the
  // state is not const here.
  for (std::size_t k = 0; k < state.domains.size(); ++k)
    place_domain(state, state.domains[k], best.orientation[k], best.position[k], state.domains[k].current);

  // The total and the intensity are reused for each curve. The domain amplitudes are added to
  // whatever dummy_residue_amplitudes leaves in the total.
  AmplitudeArray total(state.lm, state.ns);
  std::vector<double> intensity(state.ns);
  for (int c = 1; c <= static_cast<int>(state.curves.size()); ++c) {
    const Curve& curve = state.curves[c - 1];
    dummy_residue_amplitudes(state, construct_residues(state, c), best.xyz.data(), total);
    for (std::size_t k = 0; k < state.domains.size(); ++k) {
      // Only the domains that belong to the curve's construct add their amplitudes.
      if (!curve.domain_flag[k]) continue;
      const AmplitudeArray& a = state.domains[k].current;
      // The harmonic index p runs up to INDXLM(lm, lm) and j over the ns points of the amplitude
      // grid.
      for (int p = 1; p <= INDXLM(state.lm, state.lm); ++p)
        for (int j = 1; j <= state.ns; ++j) total(p, j) += a(p, j);
    }
    INTSUM(total, 0, state.lm, state.ns, intensity.data());
    const std::string name = curve_file_name(state, c);
    cmdfile::open_result(curve_file_unit, "", name, own_result(state, cmdfile::ResultKind::curve, curve_file_unit));
    // One record per grid point, s and model intensity, without the curve's scale.
    for (int j = 0; j < state.ns; ++j) rt::write_list(curve_file_unit, {state.grid[j], intensity[j]});
    cmdfile::close_result(curve_file_unit, name);
  }

  const int n = state.ca.n;
  std::vector<double> angles(n, 0.0), dihedrals(n, 0.0);
  double pang = 0.0, pdih = 0.0;
  // The angle and dihedral penalties are computed again from the best CA positions, while the
  // cross penalty is taken as stored with the best state.
  GETANG2(n, best.xyz.data(), angles.data());
  ANGPEN1(n, angles.data(), 1, state.ca.code.data(), pang);
  DIHEDRAL(n, best.xyz.data(), dihedrals.data());
  DIHPEN(angles.data(), dihedrals.data(), n, pdih);
  rt::write_list(screen_unit, {pang, pdih, best.penalties.cross});
}

}  // namespace trelk
