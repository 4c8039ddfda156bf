// String primitives on fixed-length texts: every other text routine of the libraries is written
// on these. Only the 26 unaccented letters take part in case folding.
#include "strings.hpp"

#include <algorithm>

namespace {

// Only the ASCII letter ranges change. Any mode other than -1, 1 or 2 returns c as it is, so mode
// 0 and mode 5 both leave text alone.
char fold(char c, int mode) {
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  switch (mode) {
    case -1: return upper ? static_cast<char>(c - 'A' + 'a') : c;
    case 1: return lower ? static_cast<char>(c - 'a' + 'A') : c;
    case 2:
      if (upper) return static_cast<char>(c - 'A' + 'a');
      if (lower) return static_cast<char>(c - 'a' + 'A');
      return c;
    default: return c;
  }
}

int length_of(std::string_view s) { return static_cast<int>(s.size()); }

// Whether c occurs in the significant part of set, both folded by mode.
bool occurs_in(char c, std::string_view set, int mode) {
  // The set is searched up to its significant length: trailing spaces of SET never match, but a
  // space inside it does.
  return R02CCO1(std::string_view(&c, 1), set, mode);
}

// Removes position p (1-based) of STR(1:L): the rest shifts left and the freed position is blanked.
void remove_at(std::string& s, int p, int& L) {
  // Needs 1 <= p <= L <= size. For example, "abc" with p = 2 and L = 3 gives "ac " with L = 2.
  for (int i = p; i < L; ++i) s[i - 1] = s[i];
  s[L - 1] = ' ';
  --L;
}

}  // namespace

bool R02ISSP(char CH) { return CH == ' ' || CH == '\0' || (CH >= '\t' && CH <= '\r'); }

// Scans back from the declared end: "ab\t " gives 2, an all-space text gives 0.
int R02LEN(std::string_view STR) {
  for (int i = length_of(STR); i >= 1; --i)
    if (!R02ISSP(STR[i - 1])) return i;
  return 0;
}

void R02CLEAR(std::string& STR) { std::fill(STR.begin(), STR.end(), ' '); }

void R02CASE(std::string& STR, int MODE) {
  if (MODE == 0) return;
  const int l = R02LEN(STR);
  for (int i = 0; i < l; ++i) STR[i] = fold(STR[i], MODE);
}

bool R02CCO1(std::string_view CH, std::string_view STR, int MODE) {
  const int l = R02LEN(STR);
  // Only CH[0] is looked at; an empty CH, or a blank STR, is never found.
  if (l == 0 || CH.empty()) return false;
  const char c = fold(CH[0], MODE);
  for (int i = 0; i < l; ++i)
    if (fold(STR[i], MODE) == c) return true;
  return false;
}

bool R02CCO2(std::string_view S1, std::string_view S2, int MODE) {
  const int l1 = R02LEN(S1);
  // Every character of S1's significant part is tried, inner spaces included, so an inner space of
  // S1 matches an inner space of S2.
  if (l1 == 0 || R02LEN(S2) == 0) return false;
  for (int i = 0; i < l1; ++i)
    if (R02CCO1(S1.substr(i, 1), S2, MODE)) return true;
  return false;
}

// Trailing spaces drop out through the lengths, but leading ones are compared: "ab" equals "ab  "
// but not " ab".
bool R02CTS1(std::string_view S1, std::string_view S2, int MODE) {
  const int l1 = R02LEN(S1);
  const int l2 = R02LEN(S2);
  if (l1 != l2) return false;
  for (int i = 0; i < l1; ++i)
    if (fold(S1[i], MODE) != fold(S2[i], MODE)) return false;
  return true;
}

bool R02CTS2(std::string_view S1, std::string_view S2, int MODE) {
  const int l1 = R02LEN(S1);
  const int l2 = R02LEN(S2);
  // Two blank texts match. A blank S2 against a non-blank S1 does not match, nor does an S2 longer
  // than S1. "ABCD" begins with "ab" under mode 1.
  if (l1 == 0 && l2 == 0) return true;
  if (l2 < 1 || l2 > l1) return false;
  for (int i = 0; i < l2; ++i)
    if (fold(S1[i], MODE) != fold(S2[i], MODE)) return false;
  return true;
}

int R02LPC(std::string_view SET, std::string_view STR, int I1, int I2, int MODE) {
  const int l = R02LEN(STR);
  if (l == 0 || R02LEN(SET) == 0) return 0;
  // Both ends are clamped to the significant length. The loop steps towards last and stops on
  // reaching it, so it examines one position when first equals last. For "abcab" and SET "b": I1 =
  // I2 = 0 finds 2; I1 = I2 = -1 scans down from 5 and finds 5; I1 = 4, I2 = 1 finds 2.
  int first = I1 == 0 ? 1 : (I1 < 0 ? l : std::min(I1, l));
  int last = I2 == 0 ? l : (I2 < 0 ? 1 : std::min(I2, l));
  const int step = last < first ? -1 : 1;
  for (int i = first;; i += step) {
    if (occurs_in(STR[i - 1], SET, MODE)) return i;
    if (i == last) break;
  }
  return 0;
}

void R02RMSP(std::string& STR, int& N) {
  N = 0;
  const int len = length_of(STR);
  // N never passes i, so a character is only written to a position already read, and a position
  // past N is blanked after its character is taken. " a b" becomes "ab  " with N = 2; tabs and
  // NULs go like blanks.
  for (int i = 1; i <= len; ++i) {
    const char c = STR[i - 1];
    if (!R02ISSP(c)) {
      ++N;
      STR[N - 1] = c;
    }
    if (i > N) STR[i - 1] = ' ';
  }
}

void R02RMCH(std::string& STR, std::string_view SET, int MODE, int& L) {
  L = R02LEN(STR);
  if (L == 0) return;
  // Membership always folds to upper case, so SET matches either case whatever MODE is; MODE only
  // chooses which occurrences go.
  const auto in_set = [&](int p) { return occurs_in(STR[p - 1], SET, 1); };
  const auto remove_first = [&](int count) {  // count < 0: all
    int p = 1;
    // After a removal p stays put, because the next character has shifted into it. "a-b-c" with
    // SET "-" and MODE 1 gives "ab-c", L = 4. MODE -1, or any mode below -6, removes all
    // occurrences.
    while (p <= L && count != 0) {
      if (in_set(p)) {
        remove_at(STR, p, L);
        --count;
      } else {
        ++p;
      }
    }
  };
  switch (MODE) {
    case -6:
      for (int p = L; p >= 1; --p)
        if (in_set(p)) {
          remove_at(STR, p, L);
          break;
        }
      break;
    case -5:
    case 0: remove_first(1); break;
    case -4:
      while (L > 0 && in_set(L)) remove_at(STR, L, L);
      break;
    case -3:
      while (L > 0 && in_set(1)) remove_at(STR, 1, L);
      break;
    case -2:
      // The last character is tested first; a one-character text can reach L = 0 there, hence the
      // guard before the first character is tested.
      if (in_set(L)) remove_at(STR, L, L);
      if (L > 0 && in_set(1)) remove_at(STR, 1, L);
      break;
    default: remove_first(MODE > 0 ? MODE : -1); break;
  }
  // Once nothing is left, the whole declared text is blanked, including any tabs or NULs past the
  // old end.
  if (L == 0) R02CLEAR(STR);
}

void R02XSS(std::string& STR, int I1, int I2, int ISQ, int MODE, int& L) {
  const int len = length_of(STR);
  if (len == 0) {
    L = 0;
    return;
  }
  if (I1 > len) {
    L = -len;
    return;
  }
  I2 = std::min(I2, len);
  if (len == 1) {
    // With a single column no range or folding applies. L is 0 only for a space character with a
    // negative I1, I2 or ISQ; otherwise it is 1.
    L = (R02ISSP(STR[0]) && (I1 < 0 || I2 < 0 || ISQ < 0)) ? 0 : 1;
    return;
  }
  if (I1 == 0) I1 = 1;
  if (I2 == 0) I2 = len;
  // Whole text, spaces kept and no folding: there is nothing to move, so L is the declared length.
  if (MODE == 0 && ISQ == 0 && I1 == 1 && I2 == len) {
    L = len;
    return;
  }
  const int last_nonspace = R02LEN(STR);
  if (last_nonspace == 0) {
    L = 0;
    return;
  }
  // The scan ends because last_nonspace > 0 proves that a non-space character exists.
  if (I1 < 0) {
    I1 = 1;
    while (R02ISSP(STR[I1 - 1])) ++I1;
  }
  if (I2 < 0) I2 = last_nonspace;
  if (I2 < I1) {
    L = -len;
    return;
  }
  int kept = 0;
  // Under ISQ 1, starting last_blank from the range's first character drops leading spaces, and
  // the check after the loop drops a trailing one. "  a \t b  " with I1 = I2 = -1 and ISQ 1 gives
  // "a b" and L = 3. Each kept space character becomes a blank, and writes at kept - 1 <= i - 1
  // never overtake reading.
  bool last_blank = R02ISSP(STR[I1 - 1]);
  for (int i = I1; i <= I2; ++i) {
    const char c = STR[i - 1];
    if (R02ISSP(c)) {
      if (ISQ == 0 || (ISQ == 1 && !last_blank)) {
        STR[kept++] = ' ';
        last_blank = true;
      }
    } else {
      STR[kept++] = c;
      last_blank = false;
    }
  }
  if (ISQ == 1 && kept > 0 && STR[kept - 1] == ' ') --kept;
  if (MODE != 0)
    for (int i = 0; i < kept; ++i) STR[i] = fold(STR[i], MODE);
  std::fill(STR.begin() + kept, STR.end(), ' ');
  L = kept;
}

void R02TRIM(std::string& STR, int& L) { R02XSS(STR, -1, -1, 0, 0, L); }

char R02BCHA1(std::string_view STR, std::string_view SIDE, int& IPOS, int MODE) {
  const int l = R02LEN(STR);
  if (l == 0) {
    IPOS = 0;
    return ' ';
  }
  // Only SIDE's first character counts; anything but R or r, including an empty SIDE, selects the
  // first non-space character.
  if (!SIDE.empty() && (SIDE[0] == 'R' || SIDE[0] == 'r')) {
    IPOS = l;
  } else {
    IPOS = 1;
    while (R02ISSP(STR[IPOS - 1])) ++IPOS;
  }
  return fold(STR[IPOS - 1], MODE);
}
