/*
 * Builds the starting CA model from answers on the console: the sequence file is read into a
 * starting_model, each domain's CA atoms are read from its PDB file and copied onto the first
 * matching stretch of the sequence, then the residues between and around domains are built as
 * chains of 3.8 Angstrom steps. The calls must come in this order: starting_model_init sets the
 * direction grid and seed that random_chain draws from, place_domain appends to istart/iend in
 * sequence order, and build_missing_chains reads those lists. The model's code vector keeps 3 for
 * residues taken from a domain and 0 for built ones, and initial_structure_records writes them as
 * the model code of each record.
 */
#include "starting_model.hpp"

#include <algorithm>
#include <cmath>

#include "askans.hpp"
#include "asknam.hpp"
#include "chains.hpp"
#include "directories.hpp"
#include "euler.hpp"
#include "fibgrid.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "hostinfo.hpp"
#include "initial_structure.hpp"
#include "new_files.hpp"
#include "output_file.hpp"
#include "random.hpp"
#include "residue_codes.hpp"
#include "results.hpp"
#include "sequence.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace {

constexpr int file_unit = 3;
// Longest file name a question accepts; passed to ask_file_name for each of the three file
// questions.
constexpr std::size_t name_length = 20;
// Columns past 78 of a PDB line are cut off before any field is read.
constexpr std::size_t pdb_line_length = 78;
// Model code of a residue copied from a domain file, the " 3" that written_by_pre_trelk also
// accepts.
constexpr int domain_code = 3;
constexpr int grid_order = 18;
constexpr std::size_t shown_domain_letters = 30;  // of a domain that the sequence does not hold

void screen(std::initializer_list<rt::Arg> values) { rt::write_list(rt::output_unit, values); }

// Residue k, counted from 1, starts at element 3(k - 1) of the model's coordinates.
double* ca(starting_model& model, int k) { return model.xyz.data() + 3 * (k - 1); }

// A random walk of n points from the origin.
std::vector<double> random_chain(starting_model& model, int n) {
  std::vector<double> w(3 * static_cast<std::size_t>(n));
  // No helix or strand stretches and a one-point template (below the 40 that stops GENCHAIN), so
  // every step is a coil step along a randomly drawn grid direction, and it advances model.seed.
  GENCHAIN(n, w.data(), model.theta.data(), model.phi.data(), direction_count, 0, nullptr, nullptr, 0, nullptr,
           nullptr, model.seed, 1);
  return w;
}

// The stop at the end of standard input while QUESTION waits for its answer: every question of the
// run needs its answer, none takes its default from an ended input.
void stop_if_input_ended(std::string_view question) {
  // Thrown rather than returned, so the dialogue ends at once and pre_trelk_main is left through
  // the exception.
  if (answer_input_ended()) throw EndOfAnswers(rt::end_of_input_line(question));
}

// A file name for QUESTION, at most name_length characters: a blank answer is refused.
std::string needed_file_name(std::string_view question, std::string_view extension) {
  for (;;) {
    std::string name = ask_file_name(question, extension, name_length);
    stop_if_input_ended(question);
    if (!name.empty()) return name;
    // The loop asks again; only a non-empty name leaves it.
    refuse_answer(question, taken_answer(), reason_naming(" A file name is needed", taken_answer()));
  }
}

// The line that refuses a file to read that is missing or a folder, naming it; "" for any other.
std::string unreadable_file_line(const std::string& name) {
  if (rt::is_directory(name)) return " " + rt::shown_text(name) + " is a folder, not a file";
  if (!rt::file_exists(name)) return no_such_file_line(name);
  return "";
}

// The line that refuses a file that cannot be opened for reading, with the system's reason.
std::string cannot_read_line(const std::string& name) {
  return " Cannot read " + rt::shown_text(name) + ": " + rt::last_failure_reason();
}

const char* const banner[] = {
    " *** The program generates the initial approximation    *** ",
    " *** for the further use in TRELK. Given the one letter *** ",
    " *** sequence of the entire molecule and available      *** ",
    " *** atomic models of domains in PDB format the program *** ",
    " *** defines the missing fragments and generates their  *** ",
    " *** conformations as random CA chains (for terminal    *** ",
    " *** portions) or CA chains connecting appropriate      *** ",
    " *** domains in the given positions.                    *** ",
};

// The seed of the run: minus the time of day hhmmss read as one integer.
int seed_from_time_of_day() {
  // WHATTI writes into the eight characters given; only its digits are kept, so any separators
  // drop out before the text is read as one integer.
  std::string now(8, ' ');
  WHATTI(now);
  std::string digits;
  for (char c : now)
    if (c >= '0' && c <= '9') digits += c;
  int ierr = 0;
  return -R02C2I1(digits, ierr);
}

}  // namespace

void starting_model_init(starting_model& model, const std::vector<int>& seq, int seed) {
  model.nres = static_cast<int>(seq.size());
  model.seq = seq;
  model.xyz.assign(3 * seq.size(), 0.0);
  model.code.assign(seq.size(), 0);
  model.istart.clear();
  model.iend.clear();
  model.theta.assign(direction_count, 0.0);
  model.phi.assign(direction_count, 0.0);
  int n = 0;
  FIBGRD(grid_order, n, model.theta.data(), model.phi.data(), direction_count);
  model.seed = seed;
  // One draw is made here and its value dropped, so every chain starts from the seed as it stands
  // after that draw.
  RAN1(model.seed);
}

bool read_domain_residues(int LU, domain_residues& domain, std::string& problem) {
  domain.codes.clear();
  domain.xyz.clear();
  std::string raw;
  int line_number = 0;
  for (;;) {
    const int status = rt::read_line(LU, raw);
    // End of file is how a good read ends; it is checked before the line count rises, so a read
    // error reports the line it failed on.
    if (status == rt::end_of_file) {
      // A domain needs at least one residue: the tails and loops are built from its end atoms.
      if (!domain.codes.empty()) return true;
      problem = "it holds no CA record";
      return false;
    }
    ++line_number;
    if (status != rt::ok) {
      problem = "line " + std::to_string(line_number) + " cannot be read";
      return false;
    }
    const std::string_view line = std::string_view(raw).substr(0, std::min(raw.size(), pdb_line_length));
    // Only ATOM records whose atom name has CA in columns 14-15 count; HETATM, other atoms and
    // short lines are skipped without a message.
    if (line.substr(0, 4) != "ATOM" || line.size() < 15 || line.substr(13, 2) != "CA") continue;
    const std::string name = rt::fixed_text(3, line.size() > 17 ? line.substr(17, 3) : std::string_view());
    const int code = residue_code_of_name(name);
    if (code == 0) {
      // The number shown is how many residues were accepted before this one, counted from 0.
      screen({" Unknown residue, string no. ", static_cast<int>(domain.codes.size()), " ", name});
      rt::stop();
    }
    double p[3];
    if (rt::read_fields(line.size() > 30 ? line.substr(30, 24) : std::string_view(), "(3F8.3)", {&p[0], &p[1], &p[2]}) !=
        rt::ok) {
      problem = "line " + std::to_string(line_number) + ": the position cannot be read";
      return false;
    }
    // Tested before the push, so a file with exactly max_residues CA atoms is still accepted.
    if (static_cast<int>(domain.codes.size()) == max_residues) {
      screen({" Domain file has more CA atoms than the", max_residues, "this program holds"});
      rt::stop();
    }
    domain.codes.push_back(code);
    domain.xyz.insert(domain.xyz.end(), p, p + 3);
  }
}

void place_domain(starting_model& model, const domain_residues& domain, std::string_view file) {
  const int L = static_cast<int>(domain.codes.size());
  // The search starts where the previous domain ends, so domains must be given in sequence order
  // and cannot overlap; the first domain searches from residue 1.
  const int from = model.iend.empty() ? 0 : model.iend.back();
  // The first exact match of all L codes wins; with L = 5 and nres = 12, p runs 0..7, and a
  // sequence that repeats the domain takes its earliest copy after the previous domain.
  for (int p = from; p + L <= model.nres; ++p) {
    if (!std::equal(domain.codes.begin(), domain.codes.end(), model.seq.begin() + p)) continue;
    // Coordinates are copied as they stand in the PDB file; the built chains are fitted to them,
    // not the other way round.
    std::copy(domain.xyz.begin(), domain.xyz.end(), model.xyz.begin() + 3 * p);
    std::fill(model.code.begin() + p, model.code.begin() + p + L, domain_code);
    model.istart.push_back(p + 1);
    model.iend.push_back(p + L);
    return;
  }
  screen({" - E -- sequence alignment failed check your sequence and/or pdb files"});
  // The domain's residues as one-letter codes, so that they can be looked for in the sequence file.
  std::string letters;
  for (std::size_t k = 0; k < domain.codes.size() && k < shown_domain_letters; ++k)
    letters += residue_letters[static_cast<std::size_t>(domain.codes[k] - 1)];
  // More than 30 residues show as the first 30 letters followed by "...".
  if (domain.codes.size() > shown_domain_letters) letters += "...";
  std::string where = " occur nowhere in the sequence";
  if (from > 0) where += " after residue " + std::to_string(from) + ", where the domain before it ends";
  screen({" Domain file " + rt::shown_text(file) + ": its " + std::to_string(L) + " residues " + letters + where});
  rt::stop();
}

void build_missing_chains(starting_model& model) {
  const int ndom = static_cast<int>(model.istart.size());
  if (ndom == 0) {
    // No domain: one walk from the origin whose points 2..NRES+1 are the residues.
    const std::vector<double> w = random_chain(model, model.nres + 1);
    std::copy(w.begin() + 3, w.end(), model.xyz.begin());
    return;
  }
  const int first = model.istart.front();
  if (first > 1) {
    const std::vector<double> w = random_chain(model, first);
    const double* last = &w[3 * static_cast<std::size_t>(first - 1)];
    // The walk runs from its point 1 to its point first; shifting it so that point first lands on
    // the first domain residue makes residue first - 1 one step from the domain, and the shifted
    // point first itself is not written.
    const double shift[3] = {ca(model, first)[0] - last[0], ca(model, first)[1] - last[1], ca(model, first)[2] - last[2]};
    for (int k = 1; k < first; ++k)
      for (int c = 0; c < 3; ++c) ca(model, k)[c] = w[3 * static_cast<std::size_t>(k - 1) + c] + shift[c];
  }
  for (int d = 2; d <= ndom; ++d) {
    // place_domain starts each search after the previous domain's end, so s is at least e + 1 and
    // gap at least 1; gap - 1 residues lie between the domains.
    const int e = model.iend[d - 2], s = model.istart[d - 1], gap = s - e;
    const double D = std::sqrt(DIST2(ca(model, e), ca(model, s)));
    // A loop of gap steps can reach at most gap times 3.8; at or beyond that the later domain is
    // moved along the line from e to s. Only that domain moves, so the next pair is checked
    // against its new place.
    if (gap * ca_step <= D) {
      rt::write_formatted(rt::output_unit, "(A,I2,A)",
                          {" Too small number of residues in the loop: subunit #", d, " was moved"});
      // Adjacent domains are brought to one bond; others to a distance the loop spans easily.
      const double target = gap == 1 ? ca_step : moved_domain_spacing * gap;
      // Moving s by (s - e) times target / D - 1 leaves it target from e: with gap 1 and D = 10,
      // factor is 0.38 - 1 = -0.62 and the new distance is 10 times 0.38 = 3.8.
      const double factor = target / D - 1.0;
      const double shift[3] = {(ca(model, s)[0] - ca(model, e)[0]) * factor,
                               (ca(model, s)[1] - ca(model, e)[1]) * factor,
                               (ca(model, s)[2] - ca(model, e)[2]) * factor};
      for (int k = s; k <= model.iend[d - 1]; ++k)
        for (int c = 0; c < 3; ++c) ca(model, k)[c] += shift[c];
    }
    // Adjacent domains, gap 1, have no residue to build.
    if (gap < 2) continue;
    double v[3] = {ca(model, s)[0] - ca(model, e)[0], ca(model, s)[1] - ca(model, e)[1],
                   ca(model, s)[2] - ca(model, e)[2]};
    std::vector<double> w(3 * static_cast<std::size_t>(gap + 1));
    // GENLOOP fills points 1..gap+1 from the origin to v; loop residue k takes point k - e + 1, so
    // the end points, which equal residues e and s, are not copied.
    GENLOOP(gap, w.data(), v);
    for (int k = e + 1; k < s; ++k)
      for (int c = 0; c < 3; ++c) ca(model, k)[c] = ca(model, e)[c] + w[3 * static_cast<std::size_t>(k - e) + c];
  }
  const int last = model.iend.back();
  if (last < model.nres) {
    // A walk of nres - last + 1 points whose origin stands on residue last; its points 2 onwards
    // become residues last + 1 .. nres.
    const std::vector<double> w = random_chain(model, model.nres - last + 1);
    for (int k = last + 1; k <= model.nres; ++k)
      for (int c = 0; c < 3; ++c) ca(model, k)[c] = ca(model, last)[c] + w[3 * static_cast<std::size_t>(k - last) + c];
  }
}

void shift_to_origin(starting_model& model) {
  // Without residues there is no mean to divide by.
  if (model.nres == 0) return;
  double mean[3] = {0.0, 0.0, 0.0};
  for (int k = 1; k <= model.nres; ++k)
    for (int c = 0; c < 3; ++c) mean[c] += ca(model, k)[c];
  // Every residue is moved by the centroid, so the shape and bond lengths stay as built.
  for (double& m : mean) m /= model.nres;
  for (int k = 1; k <= model.nres; ++k)
    for (int c = 0; c < 3; ++c) ca(model, k)[c] -= mean[c];
}

std::vector<std::string> initial_structure_records(const starting_model& model) {
  std::vector<std::string> records;
  records.reserve(static_cast<std::size_t>(model.nres));
  for (int k = 1; k <= model.nres; ++k)
    records.push_back(initial_structure_record(k, residue_name(model.seq[k - 1]),
                                               model.xyz.data() + 3 * (k - 1), model.code[k - 1]));
  return records;
}

void DAMCHA01() {
  set_earlier_dialogue(true);
  starting_model model;
  const int seed = seed_from_time_of_day();

  screen({});
  for (const char* line : banner) screen({line});
  screen({});

  std::string name;
  std::vector<int> seq;
  int nres = 0;
  for (;;) {
    const char* question = "Input sequence file name";
    name = needed_file_name(question, "seq");
    const std::string refusal = unreadable_file_line(name);
    // INVSEQ false with no refusal line means the file exists but could not be opened; the
    // system's reason is shown then.
    if (refusal.empty() && INVSEQ(name, nres, seq, max_residues)) break;
    refuse_answer(question, taken_answer(), refusal.empty() ? cannot_read_line(name) : refusal);
  }
  std::vector<std::string> inputs = {name};  // the output file must replace none of them
  // Initialised only after the sequence is read, since the model's vectors take the sequence's
  // length.
  starting_model_init(model, seq, seed);
  OUTINUM(rt::output_unit, "Number of residues read", model.nres);
  int ndom = 0;
  for (;;) {
    const char* question = "Number of domains";
    const int earlier = ndom;
    ASKINUM(question, ndom);
    stop_if_input_ended(question);
    if (ndom >= 0 && ndom <= max_domains) break;
    // A refused answer restores the count asked before, so the question asks again from the same
    // state.
    ndom = earlier;
    refuse_answer(question, taken_answer(),
                  reason_naming(" The number of domains must lie between 0 and " + std::to_string(max_domains),
                                taken_answer()));
  }

  for (int d = 1; d <= ndom; ++d) {
    domain_residues domain;
    for (;;) {
      const char* question = "Input pdb file name";
      name = needed_file_name(question, "pdb");
      std::string refusal = unreadable_file_line(name);
      // A file that exists but cannot be opened is refused with the system's reason, like a
      // missing file or a folder.
      if (refusal.empty() && rt::open_unit(file_unit, name, {rt::FileStatus::old, rt::Action::read}) != rt::ok)
        refusal = cannot_read_line(name);
      if (refusal.empty()) {
        std::string problem;
        const bool read = read_domain_residues(file_unit, domain, problem);
        // Closed whether or not the read succeeded, so the unit is free for the next question or
        // the output file.
        rt::close_unit(file_unit);
        if (read) {
          // Only domain files that were read in full join the inputs the output name may not
          // replace.
          inputs.push_back(name);
          break;
        }
        refusal = " Error reading " + name + ", " + problem;
      }
      refuse_answer(question, taken_answer(), refusal);
    }
    // Placing comes after the question loop: a domain that matches nowhere stops the run rather
    // than asking for another file.
    place_domain(model, domain, name);
  }
  build_missing_chains(model);

  std::string answer(1, ' ');
  ASKYON("Shift the structure to the origin ?", "Y", answer);
  stop_if_input_ended("Shift the structure to the origin ?");
  // Any answer but one starting with N shifts; the default is Y.
  if (answer[0] != 'N') shift_to_origin(model);

  // The records are made before the output is asked for, so nothing is computed between opening
  // the file and writing it.
  const std::vector<std::string> records = initial_structure_records(model);
  for (;;) {
    const char* question = "Output pdb file name";
    name = needed_file_name(question, "pdb");
    const std::string refusal = open_initial_structure(file_unit, name, inputs);
    if (refusal.empty()) break;
    refuse_answer(question, taken_answer(), refusal);
  }
  // The output name is the last answer: one left over means the answers went onto wrong questions.
  stop_at_unread_answers();
  write_initial_structure(file_unit, name, records);
  screen({" Initial structure written to " + name});
}

const cmdfile::ProgramUsage& command_line_usage() {
  // Built once on the first call and kept for the run.
  static const cmdfile::ProgramUsage text{
      "pre_trelk",
      "",
      {"trelk8e's starting model from the one-letter sequence of a protein and its domains' PDB",
       "files. pre_trelk takes no argument: it asks on the console for the sequence file, the",
       "number of domains, each domain's PDB file in sequence order, whether to shift the model",
       "to the origin and the output file's name.",
       "  -h, --help  shows this text",
       "Exit status 0 after a completed run, 1 after a fatal stop or an answer refused from a file",
       "or a pipe, 2 when standard input ends while a question waits for its answer.",
       "The manual: docs/pre_trelk.md in the source tree (how answers are read: docs/answers.md)."},
      false};
  return text;
}

int pre_trelk_main(int argc, const char* const* argv) {
  rt::take_file_size_limit_as_write_error();
  S_SETARGS(argc, argv);
  // A status here ends the run before any question: help shown, or an option or argument refused.
  if (const std::optional<int> status = cmdfile::take_command_line(command_line_usage())) return *status;
  try {
    DAMCHA01();
  } catch (const rt::Stop& stop) {
    // A stop anywhere in the dialogue arrives here as rt::Stop and becomes the exit status.
    return rt::finish_stop(stop);
  }
  // Reached only after a completed run; units are closed, then flushed, before status 0.
  rt::close_all_units();
  rt::flush_all_units();
  return 0;
}
