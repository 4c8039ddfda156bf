// The annealing schedule of korvel6 and trelk8e: its six values, their defaults, and their
// questions in an interactive Expert run.
#pragma once

namespace cmdfile {

// The six values of an annealing schedule.
struct AnnealingSchedule {
  double t0 = 0.0;     // starting temperature
  double factor = 0.9; // multiplies the temperature after each step
  int maxiter = 0;     // trials per temperature
  int maxsucc = 0;     // successes that end a temperature step
  int minsucc = 0;     // successes a step needs for the next one
  int nsteps = 1;      // temperature steps
};
// The defaults of a run: interactive (t0 interactive_t0, 5000 trials per body, 100 steps) or
// from a command file (t0 0, 1000 trials per body, one step); factor 0.9. bodies: the free
// subunits or the domains.
AnnealingSchedule default_schedule(bool interactive, int bodies, double interactive_t0);
// The schedule's questions when ask (a negative starting temperature and a factor outside 0..1
// refused by the one rule of ask_checked_real), otherwise its values shown on the screen; each
// value written to the log with its label in every run.
void schedule_answers(AnnealingSchedule& schedule, bool ask, int screen, int log);

}  // namespace cmdfile
