// Labelled output lines. The line is composed in a working text of the writer's width (128
// columns for a text value, 256 for integers); I05WSL writes at most 127 columns of it.
#include "labelled.hpp"

#include <algorithm>
#include <cstdlib>

#include "inttext.hpp"
#include "messages.hpp"
#include "realtext.hpp"
#include "strings.hpp"
#include "text.hpp"

namespace {

// Takes up to *excess columns from a part of length *len; what it cannot take stays in *excess.
// True when the part was shortened.
bool shorten(int& len, int& excess) {
  // Nothing is taken from an empty part or when there is no excess left.
  if (excess <= 0 || len == 0) return false;
  const int taken = std::min(len, excess);
  len -= taken;
  excess -= taken;
  return true;
}

// Composes the line in `width` columns and writes it (nothing for a blank line).
void write_labelled(int IU, std::string_view label, std::string_view value, std::string_view trail, int icol,
                    int itcol, std::string_view fill, std::size_t width, int& IERR) {
  IERR = 0;
  std::string line = rt::blank_text(width);
  int L = 0;
  R02ACL3(label, value, trail, icol, itcol, fill, line, L);
  if (L > 0) I05WSL(IU, std::string_view(line).substr(0, static_cast<std::size_t>(L)), IERR);
}

}  // namespace

void R02ACL3(std::string_view LABEL, std::string_view VALUE, std::string_view TRAIL, int ICOL, int ITCOL,
             std::string_view FILL, std::string& LINE, int& L) {
  const int N = static_cast<int>(LINE.size());
  R02CLEAR(LINE);
  L = 0;
  int LA = R02LEN(LABEL), LV = R02LEN(VALUE), LT = R02LEN(TRAIL);

  // Each non-empty part needs its length plus one separating column. Example: N = 20 with LA = 10,
  // LV = 8 and LT = 3 needs 24, an excess of 4, so the label is cut to 6.
  const int need = (LA > 0 ? LA + 1 : 0) + (LV > 0 ? LV + 1 : 0) + (LT > 0 ? LT + 1 : 0);
  int excess = need - N;
  // Cutting order is label, then trailing text, then value; once the excess is used up, the later
  // parts keep their full length.
  const bool label_cut = shorten(LA, excess);
  shorten(LT, excess);
  const bool value_cut = shorten(LV, excess);
  if (LA + LV + LT == 0) return;

  // B is the room reserved right of the value: the trailing text and a blank, or one column when
  // the value was cut.
  const int B = LT > 0 ? LT + 1 : (value_cut ? 1 : 0);
  const int V = LV > 0 ? LV + 1 : 0;
  const int A = std::abs(ICOL);
  int m = 0, c = 0;
  if (LA > 0) {
    // The colon column m is |ICOL| - 2, moved right past the label and left so that the value and
    // the trailing text fit, and at least 1. Example: ICOL = 30, LA = 10, N = 128 gives m = 28 and
    // the value at 30.
    m = std::max(std::min(std::max(A - 2, LA + 1), N - V - B), 1);
    c = m + 2;
  } else {
    // Without a label, the value goes at |ICOL| as far as it fits.
    c = std::max(std::min(A, N - LV - B + 1), 1);
  }
  // The trailing text column is ITCOL within bounds, pushed past the value plus one blank.
  int t = std::max(std::min(ITCOL, N - LT + 1), 1);
  if (LV > 0) t = std::max(t, c + LV + 1);

  // Columns outside 1..N are ignored, so a part placed partly off the line is simply cut.
  auto put = [&LINE, N](int first, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int col = first + static_cast<int>(i);
      if (col >= 1 && col <= N) LINE[static_cast<std::size_t>(col - 1)] = text[i];
    }
  };
  if (LA > 0) {
    // A negative ICOL right-aligns the label to end just before the colon, but only when the label
    // is uncut and shorter than m.
    if (ICOL < 0 && !label_cut && LA < m) {
      put(m - LA, LABEL.substr(0, static_cast<std::size_t>(LA)));
      L = m - 1;
    } else {
      put(1, LABEL.substr(0, static_cast<std::size_t>(LA)));
      L = LA;
    }
    if (LV > 0) {
      put(m, ":");
      L = m;
      const char fill = FILL.empty() ? ' ' : FILL[0];
      // The fill runs from one blank after the label towards the colon. A ':' fill reaches the
      // colon; any other fill leaves one blank. Example: LA = 5, m = 28 and '.' fill columns 7 to
      // 26.
      if (ICOL > 3 && fill != ' ') {
        const int last = fill == ':' ? m - 1 : m - 2;
        for (int col = LA + 2; col <= last; ++col) LINE[static_cast<std::size_t>(col - 1)] = fill;
      }
    }
  }
  if (LV > 0) {
    put(c, VALUE.substr(0, static_cast<std::size_t>(LV)));
    L = c + LV - 1;
  }
  if (LT > 0) {
    put(t, TRAIL.substr(0, static_cast<std::size_t>(LT)));
    L = t + LT - 1;
  }
  L = std::min(L, N);
}

void I05WSC(int IU, std::string_view TEXT, std::string_view STR, int ICOL, std::string_view FILL, int& IERR) {
  write_labelled(IU, TEXT, STR, "", ICOL, 0, FILL, 128, IERR);
}

void I05WIC(int IU, std::string_view TEXT, int I, int ICOL, std::string_view FILL, int& IERR) {
  write_labelled(IU, TEXT, integer_text(I), "", ICOL, 0, FILL, 256, IERR);
}

void I05WTIC(int IU, std::string_view TEXT, int I1, std::string_view MID, int I2, int ICOL1, int ICOL2,
             std::string_view FILL, int& IERR) {
  // I1 and the trimmed MID form one value text.
  const std::string value = rt::fixed_text(128, integer_text(I1) + std::string(MID.substr(0, R02LEN(MID))));
  write_labelled(IU, TEXT, value, integer_text(I2), ICOL1, ICOL2, FILL, 256, IERR);
}

void I05WRC(int IU, std::string_view TEXT, double X, int NI, int NF, int IFMT, int ICOL, std::string_view FILL,
            int& IERR) {
  if (NI + NF <= 0) {
    NI = 1;
    NF = 3;
  }
  std::string value = "0.0";
  // An exact zero bypasses the conversion and reads "0.0".
  if (X != 0) {
    value = rt::blank_text(16);
    int L = 0, status = 0;
    constexpr int double_precision = 2;
    R02R2C1(X, value, NI, NF, L, double_precision, IFMT, status);
  }
  I05WSC(IU, TEXT, value, ICOL, FILL, IERR);
}
