// The annealing engine: preparation, growth phase, initial temperature, Metropolis steps.
// The trial record is built from the accepted one without copying its amplitudes: the trial's
// intensity comes from one pass that reads the accepted sums and adds the moved atoms on the fly,
// into storage the record already has; only an acceptance updates the sums (in place) and swaps
// the two records. The connectivity labels
// are journalled: a rejected trial rolls its own changes back, and after an acceptance the other
// record copies just the labels the accepted trial changed, so no trial costs a pass over the map.
#include "veskan_data_interface.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "clock_text.hpp"
#include "factorial.hpp"
#include "format.hpp"
#include "libutil.hpp"
#include "linked_list.hpp"
#include "numeric.hpp"
#include "penalties.hpp"
#include "random.hpp"
#include "text.hpp"

namespace veskan {

namespace {

std::int32_t multiplicity(const annealing_settings& settings) {
  return symmetry_order(settings.symmetry) * symmetry_kind(settings.symmetry);
}

// Target values that make the R-factor meaningless stop the run before anything is grown.
void check_target(const veskan_data_interface& object) {
  bool any_nonzero = false;
  for (double v : object.target.intensity) {
    if (!std::isfinite(v)) die("error: target curve is not a number; check the distance distribution");
    if (v != 0.0) any_nonzero = true;
    if (object.settings.weighting == weighting_log && !(v > 0.0))
      die("error: target curve not positive, log weighting impossible");
  }
  if (!any_nonzero) die("error: target curve is zero everywhere; the prax file has no distance distribution");
}

// A fit grid or a lattice larger than any scattering curve can describe comes from a wrong
// maximum diameter or s range, or a wrong answer; it is refused before anything is allocated.
// The first particle of a body with the expected radius of gyration, packed at 0.74 from dummy
// atoms of the given radius, is limited to a million atoms.
constexpr double max_particle_atoms = 1e6;

void check_model_size(const annealing_settings& s) {
  check_fit_grid_size(s);
  // A radius from a preset or an answers file meets the same limit as the radius question.
  const double largest_radius = largest_dummy_atom_radius(s.s_min, s.s_max);
  if (s.radius > largest_radius)
    die("error: a dummy atom radius of " + std::string(rt::trim(rt::field_g(s.radius, 12, 4))) +
        " Angstrom exceeds " + std::string(rt::trim(rt::field_g(largest_radius, 12, 4))) +
        " Angstrom, the largest whose Bessel tables can be computed for s up to " +
        std::string(rt::trim(rt::field_g(s.s_max - std::min(s.s_min, 0.0), 12, 4))) +
        " 1/Angstrom; give a smaller dummy atom radius");
  const double outer_radius = std::sqrt(5.0 / 3.0) * s.expected_rg;
  const double atoms = 0.74 * std::pow(outer_radius / s.radius, 3);
  if (!(s.radius > 0.0) || !(atoms <= max_particle_atoms))
    die(rt::format("('error: the first particle would need about ',E9.3,' dummy atoms (expected radius of "
                   "gyration ',F0.1,' Angstrom, dummy atom radius ',F0.3,' Angstrom), more than the limit "
                   "of ',I0,': no scattering curve determines a shape in so many atoms; give a larger dummy "
                   "atom radius')",
                   {atoms, s.expected_rg, s.radius, static_cast<int>(max_particle_atoms)}));
}

}  // namespace

void check_fit_grid_size(const annealing_settings& settings) {
  if (settings.knots > max_knots)
    die(rt::format("('error: a fit grid of ',I0,' knots exceeds the limit of ',I0,"
                   "': no scattering curve holds so many independent points; check the maximum diameter "
                   "and the s range of the prax file, or give fewer knots')",
                   {settings.knots, max_knots}));
}

veskan_data_interface::veskan_data_interface() = default;

veskan_data_interface::~veskan_data_interface() { veskan_data_interface_delete(*this); }

void veskan_data_interface::run(int& status) { veskan_data_interface_run(*this, status); }
void veskan_data_interface::report_step(annealing_record& record) { last_rfactor = record.rfactor; }
void veskan_data_interface::log_configuration() {}
void veskan_data_interface::destroy() { veskan_data_interface_destroy(*this); }
void veskan_data_interface::report_warming_up() {}
void veskan_data_interface::report_started() {}
bool veskan_data_interface::stop_requested() { return veskan_data_interface_stop_requested(*this); }
void veskan_data_interface::report_finished() {}

bool veskan_data_interface_stop_requested(veskan_data_interface&) { return false; }

void veskan_data_interface_run(veskan_data_interface& object, int& status) {
  veskan_data_interface_prepare(object);
  veskan_data_interface_anneal(object, status);
}

void veskan_data_interface_prepare(veskan_data_interface& object) {
  factorial_tables();
  anneal_init(object);
}

void veskan_data_interface_anneal(veskan_data_interface& object, int& status) {
  object.log_configuration();
  anneal_run(object, status);
}

void annealing_record_init(veskan_data_interface& object, annealing_record& record) {
  record.moved_atom = nullptr;
  curve_init(record.intensity);
  record.rfactor = record.energy = 0.0;
  record.centre = record.rg = record.looseness = record.anisometry = 0.0;
  record.evaluations = 0;
  graph_list_init(record.connectivity, dummy_atom_kdtree_count(object.model.tree));
  graph_list_mark(record.connectivity);
  amplitudes_init(record.amplitudes);
  inertia_init(record.inertia);
}

void anneal_init(veskan_data_interface& object) {
  annealing_settings& s = object.settings;
  s.expected_rg = object.prax.radius_of_gyration;
  if (!(s.expected_rg > 0.0) || !std::isfinite(s.expected_rg))
    die("error: expected radius of gyration is not a positive number; check the prax file");
  // No body has a radius of gyration beyond its largest dimension; the growth would never end.
  if (object.prax.maximum_diameter > 0.0 && s.expected_rg > object.prax.maximum_diameter)
    die("error: expected radius of gyration exceeds the maximum particle diameter; check the prax file");
  const std::int32_t n = s.knots;
  if (n < 3) die("error: number of knots must be at least 3");
  check_model_size(s);
  const double g = s.proportion * s.s_max - s.s_min;
  if (!(g > 0.0)) die("error: empty fit range: proportion times the largest s does not exceed the smallest s");
  object.fit_grid.assign(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) object.fit_grid[i] = g * i / (n - 1);

  curve_prepare_target(object.target, object.fit_grid, object.prax, object.prax.unit, s.constant);
  curve_init(object.final_curve);
  check_target(object);
  weights_init(object.weights, s.weighting, object.fit_grid, object.target);

  init_random_seed(s.seed);
  object.step = object.successes = object.step_evaluations = object.total_evaluations = 0;
  object.temperature = 1.0;

  dummy_atom_model_init(object.model, s.symmetry, s.radius);
  object.model_ready = true;
  object.current_data = new annealing_record;
  annealing_record_init(object, *object.current_data);
  object.work_data = new annealing_record;
  annealing_record_init(object, *object.work_data);

  object.experimental_s.clear();
  object.experimental_s.reserve(object.prax.curve.size());
  for (const prax_curve_point& row : object.prax.curve) object.experimental_s.push_back(row.s);
}

void anneal_copy_current(veskan_data_interface& object) {
  annealing_record& work = *object.work_data;
  annealing_record& current = *object.current_data;
  work.moved_atom = current.moved_atom;
  work.rfactor = current.rfactor;
  work.energy = current.energy;
  work.centre = current.centre;
  work.rg = current.rg;
  work.looseness = current.looseness;
  work.evaluations = 0;
  inertia_assign(work.inertia, current.inertia);
  // The amplitude sums stay with the accepted record alone; the intensity is rewritten by the next
  // trial. The labels: a rejected
  // trial left its changes in work's journal, an accepted one in current's (the records swapped).
  graph_list_rollback(work.connectivity);
  graph_list_follow(work.connectivity, current.connectivity);
}

double annealing_energy(const annealing_settings& s, const annealing_record& r, int np) {
  return s.weight_rg * r.rg + r.rfactor + s.weight_centre * r.centre + s.weight_looseness * r.looseness / np +
         s.weight_anisometry * r.anisometry;
}

void anneal_trial_move(veskan_data_interface& object, annealing_record& record, dummy_atom* atom) {
  dummy_atom_model& model = object.model;
  const annealing_settings& s = object.settings;
  dummy_atom* x = atom;
  if (x != nullptr) {
    record.moved_atom = x;
    if (x->phase == phase_particle)
      graph_list_remove_atom(record.connectivity, x);
    else
      graph_list_add_atom(record.connectivity, x);
  } else {
    const std::int32_t m = multiplicity(s);
    const std::int32_t components = record.connectivity.components;
    const std::int32_t allowed = components == 0 ? m : components;
    for (;;) {
      record.evaluations += m;
      x = dummy_atom_model_random_atom(model);
      const bool particle = x->phase == phase_particle;
      if (particle)
        graph_list_remove_atom(record.connectivity, x);
      else
        graph_list_add_atom(record.connectivity, x);
      if (record.connectivity.components <= allowed) break;
      if (particle)
        graph_list_add_atom(record.connectivity, x);
      else
        graph_list_remove_atom(record.connectivity, x);
      if (record.connectivity.components != allowed) die_detail("internal error", "graph structure broken");
    }
    record.moved_atom = x;
  }
  if (!x->expanded) dummy_atom_model_expand(model, x, object.fit_grid, s.max_order);

  // Trial intensity: the accepted sums plus (or minus) the atom and its mates, by their phase, in
  // one pass that leaves the sums alone; only an acceptance writes them. An empty particle has no
  // sums yet: they start as zeros shaped like the atom's tables.
  amplitude_sums& base = object.current_data->amplitudes;
  if (base.re.empty()) amplitudes_allocate(base, x->amplitudes);
  object.trial_moves.clear();
  object.trial_moves.push_back({&x->amplitudes, x->phase == phase_particle ? -1 : 1});
  const dummy_atom_list& mates = dummy_atom_symmetry_mates(x);
  for (std::int32_t i = 1; i <= mates.size; ++i) {
    dummy_atom* mate = dummy_atom_list_get(mates, i);
    if (mate == model.sentinel) continue;  // its amplitudes are zero
    object.trial_moves.push_back({&mate->amplitudes, mate->phase == phase_particle ? -1 : 1});
  }
  // The moved atoms' tables are seldom in the cache: they come in while the penalties are worked out.
  for (const amplitude_move& move : object.trial_moves) atom_amplitudes_prefetch(*move.atom);

  penalties_evaluate(object, record);
  record.intensity.intensity.resize(object.fit_grid.size());
  amplitudes_moved_intensity(base, object.trial_moves, record.intensity.intensity.data());

  const int np = dummy_atom_list_size(model.particle) + (x->phase == phase_particle ? -1 : 1);
  if (np == 0) {
    record.rfactor = energy_infinite;
    record.energy = energy_infinite;
  } else {
    record.rfactor = curve_rfactor(object.target, record.intensity, object.weights);
    record.energy = annealing_energy(s, record, np);
  }
}

namespace {

// The step shared by acceptance and the growth phase: the accepted sums take the trial's moves
// and pass to the trial record, which becomes the accepted one; counters, phase change.
void accept_trial(veskan_data_interface& object) {
  amplitudes_apply_moves(object.current_data->amplitudes, object.trial_moves);
  std::swap(object.current_data->amplitudes, object.work_data->amplitudes);
  object.successes += multiplicity(object.settings);
  dummy_atom_model_flip(object.model, object.work_data->moved_atom);
  std::swap(object.current_data, object.work_data);
}

}  // namespace

void anneal_metropolis(veskan_data_interface& object) {
  annealing_record& work = *object.work_data;
  const double de = work.energy - object.current_data->energy;
  bool accept = de < 0.0;
  if (!accept) {
    const double u = random_uniform();
    // dE = 0 is always accepted, also at T = 0 where dE/T would be 0/0.
    accept = de == 0.0 || std::exp(-std::fabs(de / object.temperature)) > u;
  }
  object.step_evaluations += work.evaluations;
  object.total_evaluations += work.evaluations;
  if (accept) accept_trial(object);
  anneal_copy_current(object);
}

void anneal_grow(veskan_data_interface& object) {
  dummy_atom_model& model = object.model;
  // Atoms of the atoms list (mates are never queued), marked by serial as the list grows.
  std::vector<char> listed;
  std::int32_t indexed = 0;
  auto index_new_atoms = [&]() {
    for (; indexed < model.atoms.size; ++indexed) {
      const dummy_atom* a = dummy_atom_list_get(model.atoms, indexed + 1);
      if (a->serial >= static_cast<std::int32_t>(listed.size())) listed.resize(static_cast<std::size_t>(a->serial) * 2 + 16, 0);
      listed[a->serial] = 1;
    }
  };
  linked_list<dummy_atom*> queue;
  list_init(queue);
  list_append(queue, dummy_atom_list_get(model.atoms, 1));
  while (dummy_atom_model_rg(model) < object.settings.expected_rg) {
    dummy_atom* x = list_first(queue);
    if (x->phase != phase_particle) {
      anneal_trial_move(object, *object.work_data, x);
      object.step_evaluations += object.work_data->evaluations;
      object.total_evaluations += object.work_data->evaluations;
      accept_trial(object);
      anneal_copy_current(object);
      index_new_atoms();
      const dummy_atom_list& neighbours = dummy_atom_neighbours(x);
      for (std::int32_t i = 1; i <= neighbours.size; ++i) {
        dummy_atom* b = dummy_atom_list_get(neighbours, i);
        if (b->phase == phase_solvent && b->serial > 0 && b->serial < static_cast<std::int32_t>(listed.size()) &&
            listed[b->serial])
          list_append(queue, b);
      }
    }
    list_remove_first(queue);
  }
  list_delete(queue);
}

void anneal_initial_temperature(veskan_data_interface& object) {
  constexpr int trials = 1000;
  std::vector<double> energies(trials);
  for (int i = 0; i < trials; ++i) {
    anneal_trial_move(object, *object.work_data);
    object.step_evaluations += object.work_data->evaluations;
    object.total_evaluations += object.work_data->evaluations;
    energies[i] = object.work_data->energy;
    anneal_copy_current(object);
  }
  object.temperature = util_stddev(energies.data(), trials);
}

void anneal_run(veskan_data_interface& object, int& status) {
  const annealing_settings& s = object.settings;
  object.report_warming_up();
  anneal_grow(object);
  object.report_started();
  anneal_initial_temperature(object);
  object.total_evaluations = 0;
  object.start_cpu_time = process_cpu_seconds();
  object.step = 1;
  for (;;) {
    object.successes = 0;
    object.step_evaluations = 0;
    do {
      anneal_trial_move(object, *object.work_data);
      anneal_metropolis(object);
      if (object.stop_requested()) {
        status = -1;
        return;
      }
    } while (object.successes < s.max_successes && object.step_evaluations < s.max_iterations);
    object.step_cpu_time = process_cpu_seconds();
    object.report_step(*object.current_data);
    object.temperature *= s.temperature_factor;
    ++object.step;
    if (object.step > s.max_steps || object.successes < s.min_successes) break;
  }
  curve_assign(object.final_curve, object.current_data->intensity);
  object.report_finished();
  status = 0;
}

void annealing_records_free(veskan_data_interface& object) {
  for (annealing_record** r : {&object.current_data, &object.work_data}) {
    if (*r == nullptr) continue;
    amplitudes_delete((*r)->amplitudes);
    curve_delete((*r)->intensity);
    graph_list_delete((*r)->connectivity);
    delete *r;
    *r = nullptr;
  }
}

void veskan_data_interface_delete(veskan_data_interface& object) {
  if (object.model_ready) {
    dummy_atom_model_delete(object.model);
    object.model_ready = false;
  }
  curve_delete(object.target);
  curve_delete(object.final_curve);
  weights_clear(object.weights);
  object.fit_grid.clear();
  object.experimental_s.clear();
  annealing_records_free(object);
}

void veskan_data_interface_destroy(veskan_data_interface& object) { veskan_data_interface_delete(object); }

}  // namespace veskan
