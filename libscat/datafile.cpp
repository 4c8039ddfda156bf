// Experimental data files.
#include "datafile.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "askans.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "heapsort.hpp"
#include "loaders.hpp"
#include "runstest.hpp"
#include "smoothing.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

bool read_curve(int IUNIT, std::string& TITLE, double* S, double* AI, double* ERR, int NMAX, int& NPTS,
                double& RELERR) {
  NPTS = 0;
  std::string line;
  if (rt::read_line(IUNIT, line) != rt::ok) throw rt::Stop(" LOAINT ---E- Empty data file: no title record.", 2);
  TITLE = rt::fixed_text(TITLE.size(), line);

  // Header skip: lines are passed over until two values s >= 0 and I > 0 read from them; a
  // record with one value lets the read run on into the next. The data then start at the last
  // record read.
  std::string first;
  std::string joined;
  for (;;) {
    if (rt::read_line(IUNIT, line) != rt::ok) return false;
    joined += joined.empty() ? line : " " + line;
    double s = 0.0, i = 0.0;
    const int status = rt::read_list_text(joined, {&s, &i});
    if (status == rt::end_of_file) continue;
    if (status == rt::ok && s >= 0.0 && i > 0.0) {
      first = line;
      break;
    }
    joined.clear();
  }

  bool all_errors = true;
  bool have_line = true;
  while (NPTS < NMAX) {
    if (!have_line && rt::read_line(IUNIT, line) != rt::ok) break;
    if (have_line) line = first;
    have_line = false;
    if (NWORDS(rt::fixed_text(80, line)) < 2) break;
    const bool with_error = NWORDS(rt::fixed_text(80, line)) >= 3;
    double s = 0.0, i = 0.0, e = 0.0;
    const int status = with_error ? rt::read_list_text(line, {&s, &i, &e}) : rt::read_list_text(line, {&s, &i});
    if (status != rt::ok) break;
    if (i == 0.0 || (with_error && e == 0.0)) continue;
    S[NPTS] = s;
    AI[NPTS] = i;
    ERR[NPTS] = with_error ? std::abs(e) : 0.0;
    if (!with_error) all_errors = false;
    ++NPTS;
  }
  if (NPTS == 0) return true;
  if (all_errors) {
    SORT3(NPTS, S, AI, ERR);
    double e2 = 0.0, i2 = 0.0;
    for (int k = 0; k < NPTS; ++k) {
      e2 += ERR[k] * ERR[k];
      i2 += AI[k] * AI[k];
    }
    RELERR = std::sqrt(e2 / i2);
  } else {
    SORT2(NPTS, S, AI);
    const double v = ERREST(NPTS, S, AI, ERR);
    RELERR = std::copysign(std::sqrt(std::abs(v)), v);
  }
  return true;
}

}  // namespace

void LOAINT(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, double* S, double* AI,
            double* ERR, int NMAX, int& NPTS, double& RELERR, int& IERR) {
  IERR = 0;
  const LoaderAction action = loader_action(ACTION);
  if (action == LoaderAction::wrong) {
    rt::write_list(rt::output_unit, {" LOAINT ---E- Called with wrong action."});
    rt::close_unit(IUNIT);
    return;
  }
  const std::string name(rt::trim(FNAME));
  rt::OpenOptions options;
  options.status = action == LoaderAction::read ? rt::FileStatus::old : rt::FileStatus::replace;
  options.action = action == LoaderAction::read ? rt::Action::read : rt::Action::write;
  if (name.empty() || rt::open_unit(IUNIT, name, options) != rt::ok) {
    report_open_error("LOAINT", FNAME);
    IERR = loader_open_failed;
    return;
  }
  if (action == LoaderAction::read) {
    read_curve(IUNIT, TITLE, S, AI, ERR, NMAX, NPTS, RELERR);
  } else {
    rt::write_line(IUNIT, TITLE);
    for (int k = 0; k < NPTS; ++k) {
      if (RELERR > 0.0) rt::write_formatted(IUNIT, "(3E14.6)", {S[k], AI[k], ERR[k]});
      else rt::write_formatted(IUNIT, "(2E14.6)", {S[k], AI[k]});
    }
  }
  rt::close_unit(IUNIT);
}

double ERREST(int N, const double* S, const double* AI, double* ERR) {
  auto three_percent = [&] {
    for (int i = 0; i < N; ++i) ERR[i] = std::abs(0.03 * AI[i]) + 1e-20;
  };
  if (N < 1) return -0.0009;
  const int n = N;
  int k1 = std::max(static_cast<int>(std::sqrt(static_cast<double>(n))), 2);
  k1 = std::min(k1, n / 2 - 1);
  k1 = std::min(k1, 51);
  const int k2 = std::max(k1 / 2, 2);
  std::vector<double> l(n), ones(n, 1.0), l1(n), e1(n), l2(n), e2(n), r(n);
  for (int i = 0; i < n; ++i) l[i] = std::log(std::abs(AI[i]) + 1e-20);
  SMOERR(n, k1, S, l.data(), ones.data(), l1.data(), e1.data());
  SMOERR(n, k2, S, l1.data(), e1.data(), l2.data(), e2.data());
  for (int i = 0; i < n; ++i) r[i] = std::exp(l2[i]) - AI[i];
  double stat = 0.0, low = 0.0, high = 0.0;
  int ierr = 0;
  const bool random = G02WALD1(r.data(), n, 0.01, stat, low, high, ierr);
  if (!random || ierr > 0) {
    three_percent();
    return -0.0009;
  }
  for (double& x : r) x = std::abs(x);
  SMOERR(n, k1, S, r.data(), ones.data(), l1.data(), e1.data());
  for (int i = 0; i < n; ++i) ERR[i] = std::abs(l1[i]) + 1e-20;
  rt::write_list(rt::output_unit, {" ERREST ----- Errors estimated by polynimial smoothing"});
  double se = 0.0, si = 0.0;
  for (int i = 0; i < N; ++i) {
    se += ERR[i] * ERR[i];
    si += AI[i] * AI[i];
  }
  return se / si;
}
