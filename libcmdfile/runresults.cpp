// Metropolis rule, curve fit, step line, records of values and fit file shared by korvel6 and
// trelk8e.
#include "runresults.hpp"

#include <algorithm>
#include <cmath>

#include "format.hpp"
#include "regrid.hpp"
#include "result_names.hpp"
#include "units.hpp"

namespace cmdfile {

// A NaN df fails the first test and, through std::min, gives a NaN x, so exp(-x) > u is false and
// the trial is rejected. Example: df = 1 and T = 2 give exp(-0.5) ≈ 0.607, accepted when u <
// 0.607.
bool metropolis(double df, double T, double xmax, double u) {
  if (df < 0.0) return true;
  // Written as !(T > 0) so that a NaN temperature is rejected like T <= 0.
  if (!(T > 0.0)) return false;
  // Capping df/T at xmax bounds the argument that exp receives.
  const double x = std::min(df / T, xmax);
  return std::exp(-x) > u;
}

double fit_curve(const double* grid, const double* icalc, int jfirst, int ntheo, int n, const double* s,
                 const double* intensity, const double* weight, double w0, double* ifit, double& scale) {
  std::fill(ifit, ifit + n, 0.0);
  // jfirst is 1-based, so both arrays are offset by jfirst - 1 to start REGRID at the curve's
  // first point.
  REGRID(ntheo, grid + jfirst - 1, icalc + jfirst - 1, n, s, ifit);
  double num = 0.0, den = 0.0;
  for (int j = 0; j < n; ++j) {
    num += weight[j] * intensity[j] * ifit[j];
    den += weight[j] * ifit[j] * ifit[j];
  }
  // The floor w0 keeps a curve that is zero everywhere from dividing by zero: num is then 0 and
  // scale is 0. Example: num = 6 and den = 3 give scale 2.
  scale = num / std::max(den, w0);
  double chi2 = 0.0;
  for (int j = 0; j < n; ++j) {
    // ifit is scaled in place, so on return it holds the fitted curve that write_fit_file writes.
    ifit[j] *= scale;
    const double r = intensity[j] - ifit[j];
    chi2 += weight[j] * r * r;
  }
  return chi2 / (n - 1);
}

std::string step_record(const std::string& prefix, int step, double temperature, int successes,
                        long long evaluations, double cpu, double goal, double pen) {
  return rt::format("(A,' j: ',I3,' T:',E10.3,' Suc: ',I5,' Eva: ',I8,' CPU: ',E10.3,' F:')",
                    {prefix, step, temperature, successes, evaluations, cpu}) +
         rt::field_f_whole(goal, 7, 4) + " Pen: " + rt::field_f_whole(pen, 7, 4);
}

std::vector<std::string> value_records(const std::string& text, const std::vector<double>& values, int w, int d) {
  std::vector<std::string> records{text};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A new record, again led by text, starts at every tenth value: i = 10 opens the second
    // record.
    if (i > 0 && i % values_per_record == 0) records.push_back(text);
    records.back() += rt::field_f_apart(values[i], w, d);
  }
  return records;
}

std::vector<std::string> chi_records(const std::string& text, const std::vector<double>& chi2) {
  std::vector<double> chi;
  for (double c : chi2) chi.push_back(std::sqrt(c));
  return value_records(text, chi, 8, 5);
}

void write_fit_file(int unit, const std::string& folder, const std::string& name, double chi2, int n, const double* s,
                    const double* intensity, const double* weight, const double* ifit,
                    const rt::ReplaceCheck& may_replace) {
  open_result(unit, folder, name, may_replace);
  rt::write_line(unit, fit_file_header + rt::field_f_whole(std::sqrt(chi2), 6, 2));
  for (int j = 0; j < n; ++j)
    rt::write_formatted(unit, "(F8.5,20E15.6)", {s[j], intensity[j], 1.0 / std::sqrt(weight[j]), ifit[j]});
  close_result(unit, name);
}

void refuse_non_finite_goal(FatalPath& fatal, const std::vector<double>& chi2, double goal,
                            const std::vector<std::string>& ordinals) {
  for (std::size_t i = 0; i < chi2.size(); ++i)
    if (!std::isfinite(chi2[i]))
      fatal.stop(" The chi value of the " + ordinals[i] + " curve is not a finite number");
  if (!std::isfinite(goal)) fatal.stop(" The initial goal value is not a finite number");
}

}  // namespace cmdfile
