// Labelled results (through the labelled-line writers with the fill "." and the value column 60)
// and the date, time and CPU-time stamps of the host routines.
#include "results.hpp"

#include "hostinfo.hpp"
#include "labelled.hpp"
#include "text.hpp"

namespace {

constexpr int value_column = 60;
constexpr int first_pair_column = 48;
constexpr std::string_view fill = ".";

// The status of the last labelled line written.
int last_write_status = 0;

}  // namespace

void OUTCSTR(int UNIT, std::string_view TEXT, std::string_view STR) {
  I05WSC(UNIT, TEXT, STR, value_column, fill, last_write_status);
}

void OUTINUM(int UNIT, std::string_view TEXT, int I) { I05WIC(UNIT, TEXT, I, value_column, fill, last_write_status); }

void OUTINUM2(int UNIT, std::string_view TEXT, int I1, int I2, std::string_view MIDTEXT) {
  I05WTIC(UNIT, TEXT, I1, MIDTEXT, I2, first_pair_column, value_column, fill, last_write_status);
}

void OUTDNUM(int UNIT, std::string_view TEXT, double X) {
  I05WRC(UNIT, TEXT, X, 1, 3, 1, value_column, fill, last_write_status);
}

void F_DATE(std::string& STR) {
  const std::string time = S_TIMECH(8);
  const std::string date = S_DATECH(11);
  rt::assign(STR, "  " + date + "   " + time);
}

void WHATTI(std::string& STR) {
  if (STR.empty()) return;
  rt::assign(STR, S_TIMECH(8));
}

double TUSED(int IFLAG) {
  static bool started = false;
  static float start = 0;
  if (!started || IFLAG == 0) {
    start = S_CPUTIM();
    started = true;
    return 0;
  }
  return static_cast<double>(S_CPUTIM()) - static_cast<double>(start);
}
