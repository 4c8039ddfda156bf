// The model of trelk8e before the annealing.
#include "model.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "almmove.hpp"
#include "almsfile.hpp"
#include "amplitude_limits.hpp"
#include "askans.hpp"
#include "almsym.hpp"
#include "besseltable.hpp"
#include "datafile.hpp"
#include "dialogue.hpp"
#include "domains.hpp"
#include "euler.hpp"
#include "formfactors.hpp"
#include "goal.hpp"
#include "freeform.hpp"
#include "format.hpp"
#include "guinier.hpp"
#include "initial_structure.hpp"
#include "loaders.hpp"
#include "loadrules.hpp"
#include "pdbfile.hpp"
#include "regrid.hpp"
#include "resalm.hpp"
#include "residue_codes.hpp"
#include "results.hpp"
#include "tablesearch.hpp"
#include "text.hpp"
#include "status.hpp"
#include "units.hpp"

namespace trelk {

namespace {

// Options for a file that must already exist and is opened for reading only.
rt::OpenOptions existing_for_reading() {
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  return options;
}

// Every report goes to the screen first and then to the log, as the same text twice.
void both(const std::function<void(int)>& write) {
  write(screen_unit);
  write(log_unit);
}

// A stop of the initial-structure check: the text, a pause for Enter, and the fatal path.
[[noreturn]] void structure_stop(Dialogue& dialogue, const std::vector<rt::Arg>& line) {
  // The text is shown on the screen, then one input line is awaited, then the fatal path is given
  // the same text as a list record.
  rt::write_list(screen_unit, line);
  std::string enter;
  rt::read_line(rt::input_unit, enter);
  dialogue.fatal(rt::list_record(line));
}

}  // namespace

// LOADAM reads positions and codes into arrays sized for max_positions. A second pass over the
// rewound file takes residue names from columns 18-20 of each ATOM line. That pass counts only
// lines opening with ATOM, while LOADAM also counts HETATM lines, so any difference in the counts
// stops the run. A non-empty return is a message for the caller, not a stop.
std::string read_initial_structure(Dialogue& dialogue, RunState& state, const std::string& name) {
  CaModel& ca = state.ca;
  ca.xyz.assign(3 * static_cast<std::size_t>(max_positions), 0.0);
  ca.code.assign(max_positions, 0);
  ca.second_code.assign(max_positions, 0);
  ca.neighbour_count.assign(max_positions, 0);
  ca.neighbours.assign(neighbour_slots * static_cast<std::size_t>(max_positions), 0);
  dialogue.set_message(" Error reading initial structure " + name);
  if (rt::open_unit(file_unit, name, existing_for_reading()) != rt::ok) dialogue.fatal(" Error opening " + name);
  double ratom = 0.0;
  LOADAM("Read", file_unit, ca.n, max_positions, ca.centre.data(), ca.rmax, ca.xyz.data(), ca.code.data(),
         ca.second_code.data(), ca.neighbour_count.data(), ca.neighbours.data(), ratom);
  // The per-residue codes hold the n residues; the positions keep room for the symmetry mates.
  ca.code.resize(ca.n);
  ca.second_code.resize(ca.n);
  ca.neighbour_count.resize(ca.n);
  ca.neighbours.resize(neighbour_slots * static_cast<std::size_t>(ca.n));
  rt::rewind_unit(file_unit);
  ca.name.assign(ca.n, "");
  ca.type.assign(ca.n, 0);
  int count = 0;
  std::string line;
  while (rt::read_line(file_unit, line) == rt::ok) {
    // fixed_text gives every line a fixed length of 60, so substr(17, 3) stays in range even on a
    // short ATOM line.
    line = rt::fixed_text(60, line);
    if (line.compare(0, 4, "ATOM") != 0) continue;
    // The count is checked before the store, so no name is ever written beyond the n entries.
    if (++count > ca.n) {
      rt::close_unit(file_unit);
      structure_stop(dialogue, {"Corrupted input file"});
    }
    const std::string residue = line.substr(17, 3);
    const int type = residue_code_of_name(residue);
    // Type 0 means the three-letter name has no residue code, which stops the run.
    if (type == 0) {
      rt::close_unit(file_unit);
      structure_stop(dialogue, {" Unknown residue ", residue});
    }
    ca.name[count - 1] = residue;
    ca.type[count - 1] = type;
  }
  rt::close_unit(file_unit);
  if (count != ca.n) structure_stop(dialogue, {"Corrupted input file"});
  // Domain and loop numbers start at 0, meaning none, and are filled by make_domains_and_loops.
  ca.domain.assign(ca.n, 0);
  ca.loop.assign(ca.n, 0);
  // Without a domain there is nothing to fit but a chain of dummy residues.
  if (std::find(ca.code.begin(), ca.code.end(), domain_code) == ca.code.end())
    return " The initial structure " + name + " holds no domain: no residue has the model code 3";
  return "";
}

void report_initial_structure(const RunState& state) {
  const CaModel& ca = state.ca;
  both([&](int u) {
    OUTINUM(u, "Number of atoms read        ", ca.n);
    rt::write_formatted(u, "(A,3F9.4)", {" Center of the initial structure :  ", ca.centre[0], ca.centre[1], ca.centre[2]});
    OUTDNUM(u, "Maximum radius              ", ca.rmax);
  });
}

void set_form_factors(RunState& state, double multiplier) {
  // A negative multiplier selects individual form factors, and its magnitude is the multiplier
  // either way: -1.5 gives individual form factors scaled by 1.5. With averaged form factors every
  // residue's type becomes form_factor_curves, so all residues read that curve.
  state.individual_ff = multiplier < 0.0;
  const char* mode = state.individual_ff ? "Individual formfactors of DRs used" : "Averaged formfactors of DRs used";
  both([&](int u) { rt::write_list(u, {mode}); });
  if (!state.individual_ff) std::fill(state.ca.type.begin(), state.ca.type.end(), form_factor_curves);
  state.multiplier = std::abs(multiplier);
  both([&](int u) { OUTDNUM(u, "DR formfactor multiplier", state.multiplier); });
  // The buffers are sized before FFSTORE fills them. ff holds form_factor_curves columns of
  // form_factor_column values each.
  state.ff_s.assign(form_factor_column, 0.0);
  state.ff.assign(static_cast<std::size_t>(form_factor_column) * form_factor_curves, 0.0);
  state.ff_correction.assign(form_factor_column, 0.0);
  FFSTORE(state.ff_s.data(), state.ff.data(), state.ff_correction.data(), state.individual_ff ? 'I' : 'A');
}

// DETSUB gives nsub domain ranges from the model codes. The stretches before, between and after
// them become loops, numbered in chain order. Example: n = 100 with domains 11-40 and 61-90 gives
// loops 1-10, 41-60 and 91-100. A domain at a chain end, or two adjacent domains, leave no loop
// there, because add_loop skips an empty range.
void make_domains_and_loops(RunState& state) {
  CaModel& ca = state.ca;
  int nsub = 0;
  std::vector<int> start(max_domains + 1), end(max_domains + 1);
  DETSUB(ca.n, ca.code.data(), max_domains, nsub, start.data(), end.data());
  state.domains.assign(nsub, Domain());
  for (int k = 1; k <= nsub; ++k) {
    Domain& d = state.domains[k - 1];
    d.first = start[k - 1];
    d.last = end[k - 1];
    for (int i = d.first; i <= d.last; ++i) ca.domain[i - 1] = k;
  }
  state.loops.clear();
  auto add_loop = [&](int first, int last) {
    if (first > last) return;
    Loop loop;
    loop.first = first;
    loop.last = last;
    // Each loop's target Rg is fixed here from its length.
    loop.target = loop_target(loop.n());
    state.loops.push_back(loop);
    // ca.loop receives the 1-based number of the loop just appended.
    for (int i = first; i <= last; ++i) ca.loop[i - 1] = static_cast<int>(state.loops.size());
  };
  if (nsub == 0) {
    add_loop(1, ca.n);
    return;
  }
  add_loop(1, start[0] - 1);
  for (int k = 1; k < nsub; ++k) add_loop(end[k - 1] + 1, start[k] - 1);
  add_loop(end[nsub - 1] + 1, ca.n);
}

// The errors are stored in curve.weight, and prepare_curve later turns them into weights, so it
// must follow every load. A failed open returns not_opened. A negative loader code or an empty
// file returns refused. The fatal messages are set only when a FatalPath is given.
CurveLoad load_curve_file(RunState& state, int i, const std::string& name, cmdfile::FatalPath* fatal) {
  Curve& curve = state.curves[i - 1];
  std::string title = rt::blank_text(curve_title_length);
  std::vector<double> s(max_curve_points), intensity(max_curve_points), err(max_curve_points);
  int n = 0, ierr = 0;
  double relerr = 0.0;
  LOAINT("READ", file_unit, name, title, s.data(), intensity.data(), err.data(), max_curve_points, n, relerr, ierr);
  // The unit is closed here whatever LOAINT returned.
  rt::close_unit(file_unit);
  if (fatal && ierr == loader_open_failed)
    fatal->set_message(" Error opening data file " + name + ": " + loader_open_reason());
  if (fatal && ierr == loader_bad_record) fatal->set_message(values_out_of_range_message(name));
  if (fatal && ierr == 0 && n < 1) fatal->set_message(" No data points in data file " + name);
  if (ierr == loader_open_failed) return CurveLoad::not_opened;
  if (ierr < 0 || n < 1) return CurveLoad::refused;
  curve.title = std::string(rt::trim_right(title));
  // loaded_points keeps the full count. n later shrinks to the fitting range and to the grid.
  curve.loaded_points = curve.n = n;
  s.resize(n);
  intensity.resize(n);
  err.resize(n);
  curve.s = std::move(s);
  curve.intensity = std::move(intensity);
  curve.weight = std::move(err);  // the errors, until the weights replace them
  return CurveLoad::loaded;
}

void load_curve(Dialogue& dialogue, RunState& state, int i) {
  dialogue.data_file(i, [&](const std::string& name) { return load_curve_file(state, i, name, &dialogue.fatal_path()); });
  prepare_curve(dialogue, state, i);
}

// Within the curve's residue range, a residue with the domain code sets its domain's flag. Every
// other residue is flagged in residue_flag as a dummy residue of the construct.
void prepare_curve(Dialogue& dialogue, RunState& state, int i) {
  Curve& curve = state.curves[i - 1];
  const CaModel& ca = state.ca;
  curve.domain_flag.fill(false);
  curve.residue_flag.assign(ca.n, 0);
  for (int r = curve.first_residue; r <= curve.last_residue; ++r) {
    if (ca.code[r - 1] == domain_code) curve.domain_flag[ca.domain[r - 1] - 1] = true;
    else curve.residue_flag[r - 1] = 1;
  }
  // A fixed domain's residues carry code 4 only after its domain is loaded; the constructs are
  // made before, so every domain residue sets its domain's flag here.
  both([&](int u) { OUTINUM(u, "Number of experimental points found", curve.n); });
  curve.angular_units = dialogue.angular_units(i);
  const double factor = angular_unit_factor(curve.angular_units);
  // A factor of 1 leaves s untouched and logs nothing.
  if (factor != 1.0) {
    for (double& s : curve.s) s *= factor;
    both([&](int u) { OUTDNUM(u, "Angular units multiplied by", factor); });
  }
  const std::string ordinal = dialogue.ordinals()[i - 1];
  // A range refused leaves nothing behind: the points it would keep are written once it is taken.
  const cmdfile::RealCheck enough_points = [&](double f) {
    if (fitting_range_points(curve.s.data(), curve.loaded_points, f) >= min_curve_points) return std::string();
    return " Fewer than 10 points in the fitting range of the " + ordinal + " curve";
  };
  curve.fitting_range = dialogue.fitting_range(i, curve.fitting_range, enough_points);
  const int points = fitting_range_points(curve.s.data(), curve.loaded_points, curve.fitting_range);
  if (curve.fitting_range < 1.0) both([&](int u) { OUTINUM(u, "Number of points reduced to", points); });
  // From here on only the first curve.n entries of s, intensity and weight are used. The rest stay
  // in the vectors.
  curve.n = points;
  int nrg = 0;
  double errrg = 0.0, i0 = 0.0, erri0 = 0.0, prob = 0.0;
  // ESTRG works on the reduced points and on the errors, which weight still holds at this point.
  ESTRG(curve.n, curve.s.data(), curve.intensity.data(), curve.weight.data(), nrg, 0, curve.rg, errrg, i0, erri0,
        prob);
  curve.guinier_points = nrg;
  both([&](int u) {
    OUTDNUM(u, "Experimental radius of gyration    ", curve.rg);
    OUTINUM(u, "Number of points in the Guinier Plot", nrg);
  });
  // The weight is 1 / max(err^2, w0). For example, an error of 0.1 gives 100 unless w0 is larger,
  // so w0 caps every weight at 1 / w0.
  for (int j = 0; j < curve.n; ++j) curve.weight[j] = 1.0 / std::max(curve.weight[j] * curve.weight[j], state.w0);
}

namespace {

// The first domain fixes the grid, its size ns and the order lm. Later domains load against the
// first domain's Alms file name, and a different order only prints a warning.
AlmsLoad load_alms(RunState& state, int k, std::string& mismatch) {
  Domain& domain = state.domains[k - 1];
  std::string title = rt::blank_text(alms_title_length);
  int lm = 0;
  domain.reference.reshape(max_order, max_grid_points);  // every order zero before loading
  const AlmsLoad loaded = load_body_alms(file_unit, domain.alms_name, k == 1 ? "" : state.domains[0].alms_name, title,
                                         lm, domain.reference, state.grid, state.selection, mismatch);
  if (loaded != AlmsLoad::loaded) return loaded;
  if (k == 1) {
    state.ns = static_cast<int>(state.grid.size());
    state.lm = lm;
  } else if (lm != state.lm) {
    rt::write_list(screen_unit, {" Warning:  different LMs ", state.lm, lm});
  }
  // The amplitude algebra runs to the first domain's order: a lower order leaves zeros above it.
  if (domain.reference.lm() < state.lm) {
    AmplitudeArray widened(state.lm, state.ns);
    COPALM(domain.reference, lm, state.ns, widened);
    domain.reference = std::move(widened);
  }
  domain.lm = lm;
  domain.alms_title = std::string(rt::trim_right(title));
  // A title that names no PDB file leaves pdb_name empty.
  domain.pdb_name = pdb_name_from_title(domain.alms_title).value_or("");
  return AlmsLoad::loaded;
}

enum class PdbLoad { loaded, not_opened, too_many, not_the_domain };

// The line that refuses the PDB file of domain k when its CA atoms are not the domain's residues
// in the initial structure: their number (nca), or the first residue name (of the name blocks
// ca_names) that differs; "" when they agree.
std::string domain_mismatch(const RunState& state, int k, int nca, const std::vector<std::string>& ca_names) {
  // Counts are compared first, then residue names in chain order. Only the first difference is
  // reported.
  const Domain& domain = state.domains[k - 1];
  const int n = domain.last - domain.first + 1;
  const std::string files = " " + domain.pdb_name + ", named by Alms file " + domain.alms_name + ", has ";
  const std::string range = std::to_string(domain.first) + "-" + std::to_string(domain.last);
  const std::string of_structure = "domain " + std::to_string(k) + " of " + state.structure_name;
  const auto counted = [](int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  };
  if (nca != n)
    return files + counted(nca, "CA atom") + ", " + of_structure + " has " + counted(n, "residue") + " (" + range + ")";
  for (int j = 1; j <= n; ++j) {
    const std::string pdb_residue = ca_names[j - 1].substr(6, 3);  // columns 18-20 of the record
    // domain.first and j are both 1-based, hence the - 2 to index the 0-based ca.name.
    const std::string& residue = state.ca.name[domain.first + j - 2];
    if (pdb_residue != residue)
      return files + pdb_residue + " at CA atom " + std::to_string(j) + ", " + of_structure + " (" + range + ") has " +
             residue + " at residue " + std::to_string(domain.first + j - 1);
  }
  return "";
}

// not_opened when the PDB file does not open, not_the_domain when its CA atoms are not domain k's
// residues (refusal gets the line that says why).
PdbLoad load_atoms(Dialogue& dialogue, const RunState& state, int k, Domain& domain, std::string& refusal) {
  refusal = open_named_pdb(file_unit, domain.pdb_name, domain.alms_name);
  // A non-empty text from open_named_pdb is itself the refusal line.
  if (!refusal.empty()) return PdbLoad::not_opened;
  domain.alms_title = domain.pdb_name;
  dialogue.set_message(" Error reading pdb file " + domain.pdb_name);
  int nat = 0, icheck = 0, ierr = 0;
  double centre[3] = {0.0, 0.0, 0.0};
  // The CA atoms' name blocks: as many as the domain has residues are all a match needs.
  std::vector<std::string> ca_names(domain.last - domain.first + 1, rt::blank_text(atom_name_length));
  // The first pass reads only CA atoms, for their count, centroid and name blocks. The second
  // pass, after the rewind, reads all atoms with positions and names, and its centre becomes
  // old_centre.
  LOAPDB("READ", file_unit, max_atoms, nat, "CA", true, centre, false, {}, true, ca_names, icheck, false, {}, false, {},
         ierr);
  const int nca = nat;
  domain.ca_centroid = {centre[0], centre[1], centre[2]};
  rt::rewind_unit(file_unit);
  domain.xyz.assign(3 * static_cast<std::size_t>(max_atoms), 0.0);
  domain.atom_names.assign(max_atoms, rt::blank_text(atom_name_length));
  LOAPDB("READ", file_unit, max_atoms, nat, "ALL", true, centre, true, domain.xyz, true, domain.atom_names, icheck,
         false, {}, false, {}, ierr);
  rt::close_unit(file_unit);
  // Only the second pass's ierr is tested, and a negative value is treated as more atoms than
  // max_atoms.
  if (ierr < 0) {
    rt::write_list(screen_unit, {" Number of atoms exceeds ", max_atoms});
    return PdbLoad::too_many;
  }
  refusal = domain_mismatch(state, k, nca, ca_names);
  if (!refusal.empty()) return PdbLoad::not_the_domain;
  domain.natoms = nat;
  // The buffers are cut down to the atoms actually read.
  domain.xyz.resize(3 * static_cast<std::size_t>(nat));
  domain.atom_names.resize(nat);
  domain.old_centre = {centre[0], centre[1], centre[2]};
  return PdbLoad::loaded;
}

}  // namespace

// MUTALM moves the domain's reference amplitudes to the given Euler angles and position. Then the
// axial symmetry of nfold and ndih is applied. out is reshaped only when its order or grid size
// differs from the state's.
void place_domain(const RunState& state, const Domain& domain, const std::array<double, 3>& orientation,
                  const std::array<double, 3>& position, AmplitudeArray& out) {
  if (out.lm() != state.lm || out.ns() != state.ns) out.reshape(state.lm, state.ns);
  MUTALM(domain.reference, state.lm, state.selection, state.grid.data(), state.ns, orientation[0], orientation[1],
         orientation[2], position.data(), out);
  symmetrise_axial(out, state.lm, state.ns, state.nfold, state.ndih);
}

// The loop runs until one name loads fully: the Alms file, then the table check, then the PDB
// file. Each failure asks for another name through file_refused, which ends a command-file run.
// After success, the atoms are labelled with the chain letter and centred on the CA centroid. The
// amplitudes are shifted to match, and the domain is placed at the mean of its residues' CA
// positions in the initial structure.
void load_domain(Dialogue& dialogue, RunState& state, int k) {
  Domain& domain = state.domains[k - 1];
  const std::string question = "Amplitudes, " + dialogue.ordinals()[k - 1] + " subunit";
  std::string name = dialogue.alms_file_name(k);
  // A name whose files cannot be used ends a command-file run; typed on the console it is refused.
  const auto refused = [&](const std::string& fatal_message, const std::string& reason_line) {
    name = dialogue.file_refused(question, fatal_message, reason_line, "alm", alms_name_length);
  };
  std::string alms_title;  // as the Alms file gives it (the PDB file's name replaces it once read)
  for (;;) {
    domain.alms_name = name;
    const std::string unreadable = " Error reading amplitudes file " + name;
    dialogue.set_message(unreadable);
    std::string mismatch;
    const AlmsLoad alms = load_alms(state, k, mismatch);
    if (alms != AlmsLoad::loaded) {
      // The loader's line has named both files of a grid that differs.
      // A name that did not open may be a record meant for another question: the fatal line shows it.
      const bool opened = alms != AlmsLoad::not_opened;
      const std::string why = opened ? unreadable : unreadable + ": " + loader_open_reason();
      const std::string record =
          opened ? "" : dialogue.command_record("the Alms file of the " + dialogue.ordinals()[k - 1] + " subunit");
      refused(mismatch.empty() ? why + record : mismatch,
              mismatch.empty() ? why : reason_naming(" The s grid differs from the first domain's", name));
      continue;
    }
    alms_title = domain.alms_title;
    const std::string too_large = cmdfile::shift_table_refusal(name, state.lm, state.selection, state.ns);
    // A non-empty text refuses the name, and that same text serves as both the message and the
    // reason.
    if (!too_large.empty()) {
      refused(too_large, too_large);
      continue;
    }
    std::string refusal;
    const PdbLoad pdb = load_atoms(dialogue, state, k, domain, refusal);
    if (pdb == PdbLoad::loaded) break;
    // too_many gets its own message naming the PDB file. The other failures pass the loader's
    // refusal line on.
    if (pdb != PdbLoad::too_many) refused(refusal, refusal);
    else refused(" Number of atoms exceeds NATMAX ",
                 reason_naming(" Too many atoms in the PDB file " + domain.pdb_name + " of", name));
  }
  // Logged once taken: a refused name leaves nothing in the log.
  OUTCSTR(log_unit, question, name);
  log_body_alms(log_unit, state.ns, domain.lm);
  log_body_files(log_unit, alms_title, domain.pdb_name);
  both([&](int u) {
    rt::write_formatted(u, "(' Current subunit: ',I6,' atoms read, center at ',3F8.2)",
                        {domain.natoms, domain.old_centre[0], domain.old_centre[1], domain.old_centre[2]});
    OUTINUM2(u, "Residues in the full-length protein", domain.first, domain.last, "    -");
  });
  domain.fixed = dialogue.fix_domain(k);
  // A fixed domain's residues take fixed_code, which set_free_end reads.
  if (domain.fixed) {
    for (int i = domain.first; i <= domain.last; ++i) state.ca.code[i - 1] = fixed_code;
    rt::write_list(log_unit, {" Subunit was fixed"});
  }
  const char letter = chain_letters[k - 1];
  for (int a = 0; a < domain.natoms; ++a) {
    std::string& block = domain.atom_names[a];
    if (block.size() < atom_name_length) block.resize(atom_name_length, ' ');
    block[10] = letter;  // column 22 of the record: position 11 of the block that starts at column 12
    // Each atom is moved so that the CA centroid sits at the origin.
    for (int c = 0; c < 3; ++c) domain.xyz[3 * a + c] -= domain.ca_centroid[c];
  }
  // The shift is the all-atom centre minus the CA centroid. Example: old_centre (1,0,0) and CA
  // centroid (0.5,0,0) give (0.5,0,0).
  const double shift[3] = {domain.old_centre[0] - domain.ca_centroid[0], domain.old_centre[1] - domain.ca_centroid[1],
                           domain.old_centre[2] - domain.ca_centroid[2]};
  // A copy is taken because MUTALM reads loaded while writing into domain.reference.
  AmplitudeArray loaded = domain.reference;
  MUTALM(loaded, state.lm, state.selection, state.grid.data(), state.ns, 0.0, 0.0, 0.0, shift, domain.reference);
  domain.orientation = {0.0, 0.0, 0.0};
  domain.position = {0.0, 0.0, 0.0};
  for (int i = domain.first; i <= domain.last; ++i)
    for (int c = 0; c < 3; ++c) domain.position[c] += state.ca.xyz[3 * (i - 1) + c];
  // Example: residues 11-40 give a divisor of 30.
  for (double& p : domain.position) p /= domain.last - domain.first + 1;
  place_domain(state, domain, domain.orientation, domain.position, domain.current);
}

void set_free_end(RunState& state) {
  const CaModel& ca = state.ca;
  // The end is free unless both the first and the last residue carry fixed_code. An empty chain
  // counts as free.
  state.free_end = !(ca.n > 0 && ca.code[0] == fixed_code && ca.code[ca.n - 1] == fixed_code);
}

// Gives the 1-based numbers of the dummy residues flagged for curve c, in chain order, which is
// the form dummy_residue_amplitudes takes.
std::vector<int> construct_residues(const RunState& state, int c) {
  const Curve& curve = state.curves[c - 1];
  std::vector<int> list;
  for (int i = 1; i <= state.ca.n; ++i)
    if (curve.residue_flag[i - 1]) list.push_back(i);
  return list;
}

int points_on_grid(const RunState& state, const Curve& curve) {
  int jlast = 0, n = curve.n;
  LOCATE(state.grid.data(), state.ns, curve.s[curve.n - 1] + state.ts, jlast);
  // When the last s plus ts reaches past the grid, n becomes the position LOCATE finds in the
  // curve for the last grid s minus ts. Otherwise the curve's n is kept.
  if (jlast >= state.ns) LOCATE(curve.s.data(), curve.n, state.grid[state.ns - 1] - state.ts, n);
  return n;
}

void check_curves_on_grid(Dialogue& dialogue, RunState& state) {
  const auto on_grid = [&](int i) {
    const Curve& curve = state.curves[i - 1];
    return cmdfile::CurveOffGrid{curve.file_name, points_on_grid(state, curve), curve.n, state.grid[state.ns - 1],
                                 curve.s[curve.n - 1], curve.angular_units, min_curve_points};
  };
  // At a terminal: the curve again, from its data file on; its construct stays.
  dialogue.refuse_curves_off_grid(static_cast<int>(state.curves.size()), on_grid,
                                  [&](int i) { load_curve(dialogue, state, i); });
}

void prepare_grid(RunState& state) {
  // Form factors onto the amplitude grid, each corrected by sqrt of the mode's correction curve.
  std::vector<double> correction(state.ns);
  REGRID(form_factor_points, state.ff_s.data(), state.ff_correction.data(), state.ns, state.grid.data(),
         correction.data());
  std::vector<double> column(state.ns);
  for (int t = 1; t <= form_factor_curves; ++t) {
    double* ff = state.ff.data() + static_cast<std::size_t>(t - 1) * form_factor_column;
    REGRID(form_factor_points, state.ff_s.data(), ff, state.ns, state.grid.data(), column.data());
    std::fill(ff, ff + form_factor_column, 0.0);
    // Entries beyond ns are zeroed first, so only the regridded and corrected values remain in the
    // column.
    for (int k = 0; k < state.ns; ++k) ff[k] = std::sqrt(correction[k]) * column[k] * state.multiplier;
  }
  const double ts = state.ts;
  for (int c = 1; c <= static_cast<int>(state.curves.size()); ++c) {
    Curve& curve = state.curves[c - 1];
    both([&](int u) { rt::write_list(u, {state.ordinals[c - 1] + " curve:"}); });
    LOCATE(state.grid.data(), state.ns, curve.s[0] - ts, curve.jfirst);
    // jfirst is kept at 1 or more, and jlast below at most ns, so ntheo counts the grid points
    // between them inclusive.
    curve.jfirst = std::max(curve.jfirst, 1);
    LOCATE(state.grid.data(), state.ns, curve.s[curve.n - 1] + ts, curve.jlast);
    if (curve.jlast >= state.ns) {
      curve.n = points_on_grid(state, curve);
      both([&](int u) { OUTINUM(u, "NEXP reduced to ", curve.n); });
    }
    // One grid point past the located one is kept, but never beyond ns.
    curve.jlast = std::min(state.ns, curve.jlast + 1);
    both([&](int u) {
      rt::write_list(u, {"Theoretical  points from ", curve.jfirst, " to ", curve.jlast, " used"});
    });
    curve.ntheo = curve.jlast - curve.jfirst + 1;
  }
  DAMGRD(bessel_max_distance, state.grid.data(), state.ns, state.lm);
}

// The curve's total amplitude is the dummy-residue amplitudes of its construct plus the current
// amplitudes of each flagged domain, added entry by entry over all INDXLM(lm, lm) coefficients and
// ns grid points. fit_curve then stores the fit and chi^2 in the curve.
void curve_intensity(RunState& state, int c) {
  Curve& curve = state.curves[c - 1];
  curve.total.reshape(state.lm, state.ns);
  dummy_residue_amplitudes(state, construct_residues(state, c), state.ca.xyz.data(), curve.total);
  for (std::size_t k = 0; k < state.domains.size(); ++k) {
    if (!curve.domain_flag[k]) continue;
    const AmplitudeArray& a = state.domains[k].current;
    for (int p = 1; p <= INDXLM(state.lm, state.lm); ++p)
      for (int j = 1; j <= state.ns; ++j) curve.total(p, j) += a(p, j);
  }
  fit_curve(state, curve);
}

}  // namespace trelk
