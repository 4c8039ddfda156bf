// What the annealing of korvel6 and trelk8e share: the Metropolis rule, the least-squares scale
// and chi^2 of a model curve against a measured one, the step line, the records of the best chi
// values and the fit file of a curve, and the check that the first evaluation is finite.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fatal.hpp"
#include "new_files.hpp"

namespace cmdfile {

// Metropolis rule: accepted when df < 0, or when T > 0 and exp(-min(df/T, Xmax)) > u. At T = 0
// only a decrease is accepted (no division by zero).
bool metropolis(double df, double T, double xmax, double u);

// The model curve icalc(jfirst..jlast) of the amplitude grid (1-based, ntheo = jlast - jfirst + 1
// points) carried over to the n measured s values (REGRID) into ifit, scaled by least squares
// (scale = sum w I Icalc / max(sum w Icalc^2, w0)); gives chi^2 = sum w (I - scale Icalc)^2 / (n - 1).
double fit_curve(const double* grid, const double* icalc, int jfirst, int ntheo, int n, const double* s,
                 const double* intensity, const double* weight, double w0, double* ifit, double& scale);

// The step record (A,' j: ',I3,' T:',E10.3,' Suc: ',I5,' Eva: ',I8,' CPU: ',E10.3,' F:',F7.4,' Pen: ',F7.4)
// after prefix ("" or "REMARK"), F and Pen shown whole (rt::field_f_whole) when they outgrow F7.4.
std::string step_record(const std::string& prefix, int step, double temperature, int successes,
                        long long evaluations, double cpu, double goal, double pen);

// Values written in a line of their own: at most ten to a record.
inline constexpr std::size_t values_per_record = 10;
// The records of values, ten to a record, each starting with text, every value in Fw.d whole and
// apart (rt::field_f_apart): a record of values that fit with room to spare is the one of the
// format (text,10Fw.d), a larger value takes the width it needs after a blank. Values none: the
// one record text.
std::vector<std::string> value_records(const std::string& text, const std::vector<double>& values, int w, int d);

// The records of the chi values sqrt(chi2) of the curves in F8.5, as value_records writes them: the
// line " The best chi values:" of the screen and the log, "REMARK The best chi values:" of the model.
std::vector<std::string> chi_records(const std::string& text, const std::vector<double>& chi2);

// The first record of a fit file is this text and the chi value in F6.2, whole when it outgrows it.
inline constexpr const char* fit_file_header = " sExp iExp Err iFit // ChiExp = ";

// The first evaluation of a run must be finite before the annealing starts from it (a trial from a
// NaN goal is never accepted, and the run would report NaN as its result): the fatal path names the
// first curve whose chi^2 is not (" The chi value of the 2-nd curve is not a finite number"), or
// else the goal (" The initial goal value is not a finite number"). ordinals: 1-st, 2-nd, ...
void refuse_non_finite_goal(FatalPath& fatal, const std::vector<double>& chi2, double goal,
                            const std::vector<std::string>& ordinals);

// Writes the fit file name in folder (the working folder when empty) whole on unit: the record of
// sqrt(chi2) (fit_file_header), then per point s, the measured intensity, 1/sqrt(w) and the fitted curve. It takes
// its name when may_replace lets go what stands there (open_result); a write that fails, or a file
// another program put under the name, stops the run naming the file (close_result).
void write_fit_file(int unit, const std::string& folder, const std::string& name, double chi2, int n, const double* s,
                    const double* intensity, const double* weight, const double* ifit,
                    const rt::ReplaceCheck& may_replace);

// The chi^2 of every curve, in order (any curve type with a member chi2).
template <class Curves>
std::vector<double> chi2_of(const Curves& curves) {
  std::vector<double> chi2;
  for (const auto& curve : curves) chi2.push_back(curve.chi2);
  return chi2;
}

}  // namespace cmdfile
