// Reading and writing experimental data files through the free-form reader of the run-time layer:
// the header is passed over a value pair at a time, and each data line is first counted as words
// and then read again as two or three numbers.
#include "datafile.hpp"

#include <cmath>

#include "askans.hpp"
#include "errest.hpp"
#include "finite.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "heapsort.hpp"
#include "loaders.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr std::size_t data_columns = 80;

[[noreturn]] void stop_on(int IUNIT, std::string_view FNAME, const std::string& what, int status) {
  rt::close_unit(IUNIT);
  rt::stop(" LOAINT ---E- " + what + " \"" + std::string(rt::trim_right(FNAME)) + "\": " + rt::status_text(status), 2);
}

void read_curve(int IUNIT, std::string_view FNAME, std::string& TITLE, double* S, double* AI, double* ERR, int NMAX,
                int& NPTS, double& RELERR, int& IERR) {
  NPTS = 0;
  std::string record;
  if (const int status = rt::read_line(IUNIT, record); status != rt::ok)
    stop_on(IUNIT, FNAME, "No title line in data file", status);
  rt::assign(TITLE, record);

  // Header: lines that do not give s >= 0 and I > 0 are passed over; the first that does is read
  // again as the first data line.
  for (;;) {
    double s = -1, i = 0;
    const int status = rt::read_list(IUNIT, {&s, &i});
    if (status == rt::bad_value) continue;
    if (status != rt::ok) {  // end of file (or a failing device): no data
      rt::close_unit(IUNIT);
      return;
    }
    if (s < 0 || i <= 0) continue;
    rt::backspace_unit(IUNIT);
    break;
  }

  bool all_errors = true;
  while (NPTS < NMAX) {
    if (rt::read_line(IUNIT, record) != rt::ok) break;
    const int words = NWORDS(std::string_view(record).substr(0, std::min(record.size(), data_columns)));
    if (words < 2) break;
    rt::backspace_unit(IUNIT);
    double s = 0, i = 0, e = 0;
    const bool with_error = words >= 3;
    const int status = with_error ? rt::read_list(IUNIT, {&s, &i, &e}) : rt::read_list(IUNIT, {&s, &i});
    if (status != rt::ok) break;
    if (i == 0 || (with_error && e == 0)) continue;
    S[NPTS] = s;
    AI[NPTS] = i;
    ERR[NPTS] = with_error ? std::fabs(e) : 0.0;
    if (!with_error) all_errors = false;
    ++NPTS;
  }
  rt::close_unit(IUNIT);
  if (NPTS == 0) return;

  if (all_errors) {
    SORT3(NPTS, S, AI, ERR);
    double sum_err = 0, sum_i = 0;
    for (int k = 0; k < NPTS; ++k) sum_err += ERR[k] * ERR[k], sum_i += AI[k] * AI[k];
    RELERR = std::sqrt(sum_err / sum_i);
  } else {
    SORT2(NPTS, S, AI);
    const double v = ERREST(NPTS, S, AI, ERR);
    RELERR = std::copysign(std::sqrt(std::fabs(v)), v);
  }
  // Every number read is finite, but values near the largest double overflow in the sums of
  // squares and the error estimate: such a curve would make every fit NaN, so it is refused.
  const auto n = static_cast<std::size_t>(NPTS);
  if (!all_finite(S, n) || !all_finite(AI, n) || !all_finite(ERR, n) || !std::isfinite(RELERR)) {
    rt::write_list(rt::output_unit, {values_out_of_range_message(FNAME)});
    IERR = loader_bad_record;
  }
}

void write_curve(int IUNIT, std::string_view FNAME, const std::string& TITLE, const double* S, const double* AI,
                 const double* ERR, int NPTS, double RELERR) {
  if (const int status = rt::write_line(IUNIT, TITLE); status != rt::ok)
    stop_on(IUNIT, FNAME, "Error writing data file", status);
  for (int k = 0; k < NPTS; ++k) {
    const int status = RELERR > 0 ? rt::write_formatted(IUNIT, "(3E14.6)", {S[k], AI[k], ERR[k]})
                                  : rt::write_formatted(IUNIT, "(2E14.6)", {S[k], AI[k]});
    if (status != rt::ok) stop_on(IUNIT, FNAME, "Error writing data file", status);
  }
  if (const int status = rt::close_unit(IUNIT); status != rt::ok)
    stop_on(IUNIT, FNAME, "Error writing data file", status);
}

}  // namespace

std::string values_out_of_range_message(std::string_view FNAME) {
  return " LOAINT ---E- Values out of range in data file \"" + std::string(rt::trim_right(FNAME)) + "\".";
}

void LOAINT(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, double* S, double* AI,
            double* ERR, int NMAX, int& NPTS, double& RELERR, int& IERR) {
  IERR = 0;
  const LoaderAction action = loader_action(ACTION);
  if (action == LoaderAction::wrong) {
    rt::write_list(rt::output_unit, {" LOAINT ---E- Called with wrong action."});
    rt::close_unit(IUNIT);
    IERR = loader_wrong_action;
    return;
  }
  const std::string path(rt::trim_right(FNAME));
  const rt::OpenOptions options = action == LoaderAction::read
                                      ? rt::OpenOptions{rt::FileStatus::old, rt::Action::read}
                                      : rt::OpenOptions{rt::FileStatus::replace, rt::Action::write};
  if (path.empty() || rt::open_unit(IUNIT, path, options) != rt::ok) {
    report_open_error("LOAINT", FNAME, "data file");
    IERR = loader_open_failed;
    return;
  }
  if (action == LoaderAction::read)
    read_curve(IUNIT, FNAME, TITLE, S, AI, ERR, NMAX, NPTS, RELERR, IERR);
  else
    write_curve(IUNIT, FNAME, TITLE, S, AI, ERR, NPTS, RELERR);
}
