// The annealing schedule and its questions.
#include "schedule.hpp"

#include <algorithm>
#include <string>

#include "askans.hpp"
#include "freeform.hpp"
#include "realanswers.hpp"
#include "results.hpp"

namespace cmdfile {

AnnealingSchedule default_schedule(bool interactive, int bodies, double interactive_t0) {
  AnnealingSchedule s;
  s.factor = 0.9;
  if (interactive) {
    s.t0 = interactive_t0;
    // Example, bodies = 2: maxiter 10000, maxsucc 1000, minsucc max(10, min(100, 100)) = 100. With
    // bodies = 50, maxiter 250000 gives minsucc max(250, 100) = 250.
    s.maxiter = 5000 * bodies;
    s.maxsucc = s.maxiter / 10;
    s.minsucc = std::max(s.maxiter / 1000, std::min(s.maxiter / 100, 100));
    s.nsteps = 100;
  } else {
    s.t0 = 0.0;
    s.maxiter = 1000 * bodies;
    s.maxsucc = s.maxiter / 10;
    // Example, bodies = 2: maxiter 2000, maxsucc 200, minsucc 2.
    s.minsucc = s.maxiter / 1000;
    s.nsteps = 1;
  }
  return s;
}

namespace {

// The starting temperature: 0 is taken (the annealing then accepts only a lower goal), a negative
// one is refused.
std::string temperature_refusal(double T) {
  return T >= 0.0 ? std::string() : rt::list_record({"Annealing temperature should not be negative"});
}

}  // namespace

void schedule_answers(AnnealingSchedule& s, bool ask, int screen, int log) {
  // Each value is either asked, or only shown on the screen when not asked, and is written to the
  // log either way, so the log holds all six in every run.
  const auto real = [&](const char* label, double& value, const RealCheck& check) {
    if (ask) ask_checked_real(label, value, check);
    else OUTDNUM(screen, label, value);
    OUTDNUM(log, label, value);
  };
  const auto integer = [&](const char* label, int& value) {
    if (ask) ASKINUM(label, value);
    else OUTINUM(screen, label, value);
    OUTINUM(log, label, value);
  };
  real("Initial annealing temperature   ", s.t0, temperature_refusal);
  const char* factor = "Annealing schedule factor       ";
  // The factor's label is passed to range_check as well, so that its refusal names the same
  // question.
  real(factor, s.factor, range_check(factor, schedule_factor_range));
  integer("Max # of iterations at each T   ", s.maxiter);
  integer("Max # of successes at each T    ", s.maxsucc);
  integer("Min # of successes to continue  ", s.minsucc);
  integer("Max # of annealing steps        ", s.nsteps);
}

}  // namespace cmdfile
