// Answer lines and prompt lines: the comment cut, the kept default and the fixed prompt layout
// that makes all questions of a dialogue line up.
#include "answers.hpp"

#include <algorithm>

#include "messages.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

std::string last_record;

// Blanks the answer from its first comment character on and sets L (and status 2 for a comment
// in column 1, unless input had ended).
void cut_comment(std::string& STR, int& L, std::string_view COMCH, int& IERR) {
  if (R02LEN(COMCH) == 0) return;
  int p = R02LPC(COMCH, std::string_view(STR).substr(0, L), 1, L, 1);
  if (p == 0) return;
  rt::substr_put(STR, p, L, "");
  if (p > 1) {
    L = R02LEN(std::string_view(STR).substr(0, p - 1));
  } else {
    L = 0;
    if (IERR != 1) IERR = 2;
  }
}

}  // namespace

void I05RSL(int IU, std::string& STR, int& L, std::string_view COMCH, int& IERR) {
  last_record.clear();
  if (IU <= 0) {
    I05MES("I05RSL ---E- Zero or negative input channel number!");
    IERR = -1;
    rt::stop("");
  }
  IERR = 0;
  L = static_cast<int>(STR.size());
  if (L == 0) {
    IERR = -2;
    return;
  }
  R02CLEAR(STR);
  std::string& record = last_record;
  int status = rt::read_line(IU, record);
  if (status != rt::ok) record.clear();
  if (status == rt::end_of_file) {
    IERR = 1;
  } else if (status > 0) {
    R02CLEAR(STR);
    L = 0;
    IERR = -1;
    Z01ERR1("I05RSL", status);
    return;
  } else {
    rt::assign(STR, record);
  }
  L = R02LEN(STR);
  if (L == 0) return;
  cut_comment(STR, L, COMCH, IERR);
}

void I05RSLD(int IU, std::string& STR, int& L, std::string_view COMCH, int& IERR) {
  // The whole default is kept, however long, so that an empty answer restores all of it.
  const int LD = R02LEN(STR);
  const std::string kept = STR.substr(0, LD);
  I05RSL(IU, STR, L, COMCH, IERR);
  if (LD > 0 && L == 0) {
    rt::assign(STR, kept);
    L = LD;
  }
  L = R02LEN(STR);
  if (L == 0) {
    R02CLEAR(STR);
    return;
  }
  cut_comment(STR, L, COMCH, IERR);
}

const std::string& last_answer_record() { return last_record; }

void R02MPLF(std::string_view Q, std::string_view DEF, std::string& LINE, int W, int DW) {
  const int N = static_cast<int>(LINE.size());
  if (N == 0) return;
  R02CLEAR(LINE);
  const int width = W > 0 ? W : 1;
  int LQ = R02LEN(Q), LD = R02LEN(DEF);
  int field = 0;
  if (LD > 0) {
    field = std::min(N, std::max(LD + 4, DW));
    LD = std::max(0, std::min(LD, field - 4));
  }
  if (LQ > 0) {
    const int room = field > 0 ? N - 1 : N;
    if (LQ + field > room) LQ = std::max(room - field, 0);
  }
  const int T = std::min(N, std::max(width, LQ + field + 1));
  int dots = T - LQ - field - (LQ > 0 ? 1 : 0) - (LD > 0 ? 1 : 0);
  int leader = 1;
  if (LQ > 0) {
    rt::substr_put(LINE, 1, LQ, Q.substr(0, LQ));
    leader = LQ + 2;
  }
  if (LD > 0) {
    rt::substr_put(LINE, T - field + 1, T - field + 2, "< ");
    rt::substr_put(LINE, T - 1, T, " >");
    rt::substr_put(LINE, T - 1 - LD, T - 2, DEF.substr(0, LD));
  }
  if (dots > 0) rt::substr_put(LINE, leader, leader + dots - 1, std::string(dots, '.'));
}
