// The annealing engine of veskan: the data interface holds the settings, the prax data, the
// dummy-atom model, the fit target and the annealing state, and runs the simulated annealing
// (growth from the origin, initial temperature, Metropolis temperature steps). Eight virtual
// operations form the observer interface through which the engine reports its progress; the
// base versions do (almost) nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "amplitudes.hpp"
#include "dummy_atom.hpp"
#include "dummy_atom_model.hpp"
#include "fit_target.hpp"
#include "graph_list.hpp"
#include "inertia.hpp"
#include "prax.hpp"
#include "settings.hpp"

namespace veskan {

// The largest finite double: the energy and R-factor of a trial that empties the particle.
inline constexpr double energy_infinite = 1.7976931348623157e308;

// One state of the annealing: the accepted state (current) or the trial built from it (work).
struct annealing_record {
  dummy_atom* moved_atom = nullptr;   // the atom whose phase change the record describes
  amplitude_sums amplitudes;          // partial amplitudes of the particle (kept by the accepted record only)
  intensity_curve intensity;          // model intensity on the fit grid
  graph_list connectivity;            // components of the particle
  inertia_accumulator inertia;        // of the particle, mates included
  double rfactor = 0.0;
  double energy = 0.0;
  double centre = 0.0, rg = 0.0, looseness = 0.0, anisometry = 0.0;
  std::int32_t evaluations = 0;       // evaluations spent on this trial
};

class veskan_data_interface {
 public:
  veskan_data_interface();
  virtual ~veskan_data_interface();
  veskan_data_interface(const veskan_data_interface&) = delete;
  veskan_data_interface& operator=(const veskan_data_interface&) = delete;

  // Observer interface, in slot order.
  // Slot 0: factorial tables, anneal_init, log_configuration, anneal_run.
  virtual void run(int& status);
  // Slot 1: after every temperature step with the current record; keeps its R-factor.
  virtual void report_step(annealing_record& record);
  // Slot 2: once, after anneal_init.
  virtual void log_configuration();
  // Slot 3: releases everything the engine allocated.
  virtual void destroy();
  // Slot 4: before the growth phase.
  virtual void report_warming_up();
  // Slot 5: after the growth phase, before the initial temperature.
  virtual void report_started();
  // Slot 6: after every trial of the temperature steps; true ends the run with status -1.
  virtual bool stop_requested();
  // Slot 7: after the last step.
  virtual void report_finished();

  // Settings (filled before the run) and the prax data.
  prax_data prax;
  annealing_settings settings;

  // Annealing state.
  std::int32_t step = 0;
  std::int32_t successes = 0;          // accepted moves in the step, counted with multiplicity
  std::int32_t step_evaluations = 0;
  std::int32_t total_evaluations = 0;
  double temperature = 1.0;
  double start_cpu_time = 0.0, step_cpu_time = 0.0;
  dummy_atom_model model;
  bool model_ready = false;            // the model was initialised and not yet deleted
  intensity_curve target;
  intensity_curve final_curve;
  curve_weights weights;
  double last_rfactor = 0.0;
  std::vector<double> fit_grid;
  std::vector<double> experimental_s;  // s of every prax curve row, for the output files
  annealing_record* current_data = nullptr;
  annealing_record* work_data = nullptr;
  // The amplitude terms of the latest trial's moved atom and its mates; the accepted record's
  // sums take them in place when the trial is accepted.
  std::vector<amplitude_move> trial_moves;
};

// veskan_data_interface_prepare, then veskan_data_interface_anneal.
void veskan_data_interface_run(veskan_data_interface& object, int& status);
// factorial_tables and anneal_init: every check that can refuse the run's data or settings is
// made here, before the annealing reports anything.
void veskan_data_interface_prepare(veskan_data_interface& object);
// log_configuration (slot 2) and anneal_run.
void veskan_data_interface_anneal(veskan_data_interface& object, int& status);
// Stops the run (status 1) when the settings ask for a fit grid of more than max_knots knots,
// naming the number: no scattering curve holds so many independent points.
void check_fit_grid_size(const annealing_settings& settings);
// Prepares a run: expected Rg, fit grid, target, weights, seed, counters, model, both records.
// Stops with a fatal message when the target or the expected Rg cannot give a meaningful run.
void anneal_init(veskan_data_interface& object);
// Growth, initial temperature and the temperature steps; status 0, or -1 when stopped.
void anneal_run(veskan_data_interface& object, int& status);
// Grows the particle breadth-first from the origin until it has the expected Rg.
void anneal_grow(veskan_data_interface& object);
// T := sample standard deviation of the energies of 1000 discarded trials.
void anneal_initial_temperature(veskan_data_interface& object);
// Builds a trial in the record: the given atom (growth) or a random one that keeps the particle
// in as few pieces as it has.
void anneal_trial_move(veskan_data_interface& object, annealing_record& record, dummy_atom* atom = nullptr);
// Accepts or rejects the trial in work_data by the Metropolis rule.
void anneal_metropolis(veskan_data_interface& object);
// Makes work_data equal to current_data (the anisometry field aside; evaluations 0).
void anneal_copy_current(veskan_data_interface& object);
// An empty record sized to the model.
void annealing_record_init(veskan_data_interface& object, annealing_record& record);
// Releases both records.
void annealing_records_free(veskan_data_interface& object);
// Releases everything the engine allocated.
void veskan_data_interface_delete(veskan_data_interface& object);
// Slot 3 of the base: veskan_data_interface_delete.
void veskan_data_interface_destroy(veskan_data_interface& object);
// Slot 6 of the base: always false.
bool veskan_data_interface_stop_requested(veskan_data_interface& object);
// The energy of a trial from its penalties and R-factor, with np particle atoms after the move.
double annealing_energy(const annealing_settings& settings, const annealing_record& record, int np);

}  // namespace veskan
