// The resumable word lexer and its front ends. A character is classed as a blank delimiter (B),
// another delimiter (D), a linker (L), an outermost opening boundary (K) or ordinary (O); the
// state machine (1 start, 2 in a word, 3 after a delimiter, 4 after a blank, 5 inside boundaries,
// 6 after a linker, 7 end of line, 8 failed) decides from state and class.
#include "lexer.hpp"

#include <algorithm>

#include "inttext.hpp"
#include "messages.hpp"
#include "strings.hpp"
#include "text.hpp"

namespace {

enum CharClass { blank_delimiter, delimiter, linker, opening, ordinary };

// Only the first 32 significant characters of each set count.
constexpr int set_length = 32;

std::string_view significant(std::string_view set) {
  return set.substr(0, std::min(R02LEN(set), set_length));
}

bool contains(std::string_view set, char ch) { return set.find(ch) != std::string_view::npos; }

// The last delimiter met, kept between calls so that a walk with N = -1 can report it.
char last_delimiter = ' ';

// A failed call hands back no part of a word.
void unmatched(char ch, std::string& WORD, int& LW, int& IERR, int& STATE) {
  I05MES(std::string("R02GEL ---E- Unmatched boundaries: ") + ch);
  R02CLEAR(WORD);
  LW = 0;
  IERR = -3;
  STATE = 8;
}

// Front-end bookkeeping shared by R02TNW, R02TNW3 and R02GEL0 (saveTTW element k is saveTTW[k - 1]).
void first_call_check(bool& checked, int* saveTTW, std::string_view message) {
  // The check runs once per front end per program run: a first call whose state element is not 1
  // is reported and set to 1.
  if (checked) return;
  checked = true;
  if (saveTTW[0] != 1) {
    I05MES(message);
    I05MES("             with the given line. Corrected.");
    saveTTW[0] = 1;
  }
}

bool fresh_line(std::string_view LINE, int* saveTTW) {
  // Only a call in state 1 starts a line afresh: the word count and position are zeroed and
  // element 4 records the line length.
  if (saveTTW[0] != 1) return false;
  saveTTW[1] = 0;
  saveTTW[2] = 0;
  saveTTW[3] = R02LEN(LINE);
  return true;
}

// The mapping is: element 1 state, 2 word count, 3 position, 6 word start, 9 the previous
// delimiter as a character code. Status 2 is reported to the front end's caller as -2.
void store_position(int* saveTTW, int STATE, int NW, int POS, int IWS, char PREV, int& IERR) {
  saveTTW[0] = STATE;
  saveTTW[1] = NW;
  saveTTW[2] = POS;
  saveTTW[5] = IWS;
  saveTTW[8] = static_cast<unsigned char>(PREV);
  if (IERR == 2) IERR = -2;
}

}  // namespace

void R02GEL_ADD_TO_WORD(char CH, std::string& WORD, int limit, int LW, int& IWARN) {
  // LW counts from 1. Each character past the limit is dropped and writes its own warning line.
  if (LW > limit) {
    int l = 0, ierr = 0;
    std::string digits(12, ' ');
    R02I2C1(limit, digits, l, ierr);
    I05MES("R02GEL ---W- Exceeded maximum word length (" + digits.substr(0, l) + ").");
    IWARN = 2;
  } else {
    WORD[LW - 1] = CH;
    IWARN = 0;
  }
}

void R02GEL(std::string_view LINE, int N, std::string_view DELIM, std::string_view BOUNDS,
            std::string_view LINKERS, int FLAG, std::string& WORD, int& LW, int& NW, int& IWS, int& POS,
            char& CH, char& PREV, int& STATE, int& DEPTH, std::string& STACK, int& IERR) {
  R02CLEAR(WORD);
  LW = 0;
  IWS = 0;
  const std::string_view delims = significant(DELIM), bounds = significant(BOUNDS), links = significant(LINKERS);

  // The three sets are checked for shared characters only when a walk starts.
  if (STATE == 1) {
    if (R02CCO2(delims, bounds, 0) || R02CCO2(delims, links, 0) || R02CCO2(bounds, links, 0)) {
      I05MES("R02GEL ---E- Nonunique character in delimiter/bound/link lists!");
      I05MES("             delimiters: " + std::string(DELIM));
      I05MES("             boundaries: " + std::string(BOUNDS));
      I05MES("             linkers:    " + std::string(LINKERS));
      IERR = -4;
      STATE = 8;
    }
  } else if (STATE < 1 || STATE > 8) {
    int l = 0, ierr = 0;
    std::string digits(12, ' ');
    R02I2C1(STATE, digits, l, ierr);
    I05MES("R02GEL ---E- State value outside [1:8]: " + digits.substr(0, l));
    I05MES("             Check the R02GEL initialization.");
    IERR = -5;
    STATE = 8;
  } else if (STATE == 8) {
    IERR = -5;
  }
  if (STATE == 8) {
    I05MES("R02GEL ---E- Processing failed.");
    return;
  }

  IERR = 0;
  // Any N >= 0 walks from the line's start again; only N = -1 continues from the saved position,
  // and only when that position is set.
  if (N >= 0 || POS < 1 || NW < 1 || STATE == 1) {
    STATE = 1;
    POS = 0;
    NW = 0;
    CH = ' ';
    PREV = ' ';
    last_delimiter = ' ';
    DEPTH = 0;
    R02CLEAR(STACK);
  } else if (DEPTH < 0 || DEPTH > static_cast<int>(STACK.size())) {
    // A resumed walk whose nesting does not fit the caller's stack: its variables are spoilt.
    I05MES("R02GEL ---E- Boundary nesting outside the stack.");
    I05MES("             Check the R02GEL initialization.");
    I05MES("R02GEL ---E- Processing failed.");
    IERR = -5;
    STATE = 8;
    return;
  }

  // WORD's size is the maximum word length and STACK's size the maximum nesting depth.
  const int limit = static_cast<int>(WORD.size());
  const int stack_limit = static_cast<int>(STACK.size());
  // A blank delimits when DELIM is empty or holds a space character; otherwise blanks are part of
  // words.
  const bool blank_delimits = delims.empty() || std::any_of(delims.begin(), delims.end(), R02ISSP);
  int iwarn = 0;
  const auto word_status = [&] {
    // A cut word moves status 0 to 2 and 1 to 3.
    if (iwarn == 2) IERR += 2;
    LW = std::min(LW, limit);
  };
  const auto append = [&] {
    ++LW;
    R02GEL_ADD_TO_WORD(CH, WORD, limit, LW, iwarn);
  };
  const auto push = [&]() -> bool {
    if (DEPTH >= stack_limit) {
      I05MES("R02GEL ---E- Boundaries nested too deep.");
      R02CLEAR(WORD);
      LW = 0;
      IERR = -3;
      STATE = 8;
      return false;
    }
    STACK[DEPTH++] = CH;
    return true;
  };
  const auto pop = [&] { STACK[--DEPTH] = ' '; };

  const int length = R02LEN(LINE);
  while (POS < length) {
    ++POS;
    CH = LINE[POS - 1];
    // Every space-class character is treated as a blank.
    if (R02ISSP(CH)) CH = ' ';

    CharClass cls = ordinary;
    bool pushed = false;  // this character opened a boundary (undone when it is read again)
    // BOUNDS holds pairs: an even index opens and the following odd index closes. A pair with the
    // same character twice is symmetric. Example: with "()''", '(' opens, ')' closes and the quote
    // toggles.
    std::size_t at = CH == ' ' ? std::string_view::npos : bounds.find(CH);
    if (at != std::string_view::npos) {
      const bool closing = at % 2 == 1;
      if (closing) {
        // A closing mark must match the opening on top of the stack; any other closing fails the
        // walk.
        if (DEPTH > 0 && STACK[DEPTH - 1] == bounds[at - 1]) {
          pop();
        } else {
          unmatched(CH, WORD, LW, IERR, STATE);
          return;
        }
      } else if (at + 1 < bounds.size() && bounds[at + 1] == CH) {
        // A symmetric mark opens only at depth 0 and closes when it is on top. Further down the
        // stack it is unmatched; a symmetric mark that is not on the stack stays plain text.
        if (DEPTH == 0) {
          if (!push()) return;
          pushed = true;
          cls = opening;
        } else if (STACK[DEPTH - 1] == CH) {
          pop();
        } else if (STACK.find(CH) < static_cast<std::size_t>(DEPTH)) {
          unmatched(CH, WORD, LW, IERR, STATE);
          return;
        }
      } else {
        // An asymmetric opening is always pushed, but only the outermost one takes the opening
        // class.
        if (!push()) return;
        pushed = true;
        if (DEPTH == 1) cls = opening;
      }
    } else if (STATE != 5) {
      if (CH == ' ') {
        cls = blank_delimits ? blank_delimiter : ordinary;
      } else if (contains(delims, CH)) {
        cls = delimiter;
      } else if (contains(links, CH)) {
        // A linker at the line's start or right after a delimiter fails with -2; the state is left
        // unchanged.
        if (STATE == 1 || STATE == 3) {
          I05MES("R02GEL ---E- No left word for linking.");
          R02CLEAR(WORD);
          LW = 0;
          IERR = -2;
          return;
        }
        cls = linker;
      }
    }

    // A character that ends the word before it is read again in the next state.
    const auto read_again = [&] {
      // Popping undoes this character's push, so that reading it again pushes it once.
      if (pushed) pop();
      --POS;
    };

    // Inside boundaries every character is word text. Closing the outermost group goes to state 4,
    // so the group ends the word unless a linker follows.
    if (STATE == 5) {
      append();
      if (DEPTH == 0) STATE = 4;
      continue;
    }
    // Blanks only end a word; runs of blanks count nothing.
    if (cls == blank_delimiter) {
      if (STATE == 2) STATE = 4;
      continue;
    }
    // Every delimiter ends a word, even an empty one. Example: "a,,b" with "," gives "a", an empty
    // word and "b".
    if (cls == delimiter) {
      ++NW;
      PREV = last_delimiter;
      last_delimiter = CH;
      if (STATE == 3) {
        R02CLEAR(WORD);
        LW = 0;
        iwarn = 0;
      }
      STATE = 3;
      if (N == NW || N == -1) {
        word_status();
        return;
      }
      continue;
    }
    // The linker is kept in the word, and state 6 makes the next ordinary character continue it.
    if (cls == linker) {
      append();
      STATE = 6;
      continue;
    }
    // With FLAG 0, an outermost opening right after word text ends the word and is read again to
    // start the next one.
    if (cls == opening && STATE == 2 && FLAG == 0) {
      STATE = 4;
      read_again();
      continue;
    }
    // In state 4 the start of a new word completes the previous one. The character is read again,
    // so that the returned position lies before it.
    if (STATE == 4 && (cls == ordinary || (cls == opening && FLAG == 0))) {
      STATE = 3;
      ++NW;
      PREV = last_delimiter;
      last_delimiter = ' ';
      read_again();
      if (N == NW || N == -1) {
        word_status();
        return;
      }
      continue;
    }
    // A new word starts here, and IWS records its first column.
    if (STATE == 1 || STATE == 3) {
      IWS = POS;
      LW = 1;
      R02CLEAR(WORD);
      iwarn = 0;
      R02GEL_ADD_TO_WORD(CH, WORD, limit, LW, iwarn);
    } else {
      append();
    }
    STATE = DEPTH > 0 ? 5 : 2;
  }

  switch (STATE) {
    case 1:
      IERR = -1;
      break;
    // A trailing delimiter counts an empty last word with status 1, or -1 when N asks for a word
    // beyond it.
    case 3:
      ++NW;
      R02CLEAR(WORD);
      LW = 0;
      iwarn = 0;
      IERR = 1;
      if (N > 0 && N > NW) {
        IERR = -1;
        IWS = 0;
      }
      break;
    // A call after the line has ended finds no more words.
    case 7:
      IERR = -1;
      R02CLEAR(WORD);
      LW = 0;
      IWS = 0;
      break;
    // A line ending inside a group is reported with its innermost opening mark.
    case 5:
      unmatched(STACK[DEPTH - 1], WORD, LW, IERR, STATE);
      return;
    default:  // 2, 4, 6: the last word is complete
      ++NW;
      PREV = last_delimiter;
      // N = 0 asks for the last word, which is returned here with status 1.
      if (N == NW || N == -1 || N == 0) {
        IERR = 1;
      } else {
        IERR = -1;
        R02CLEAR(WORD);
        LW = 0;
        IWS = 0;
      }
      break;
  }
  // State 7 makes the next N = -1 call report that no word is left.
  STATE = 7;
  if (IERR >= 0) word_status();
}

void R02TNW(std::string_view LINE, int N, std::string_view DELIM, std::string& WORD, int& LW,
            int* saveTTW, int& IERR) {
  static bool checked = false;
  first_call_check(checked, saveTTW, "R02TNW ---E- \"saveTTW(1)\" must be set to 1 at the first call");
  fresh_line(LINE, saveTTW);
  // Without boundaries a one-slot stack with depth 0 is enough.
  int STATE = saveTTW[0], NW = saveTTW[1], POS = saveTTW[2], IWS = 0, DEPTH = 0;
  char CH = ' ', PREV = static_cast<char>(saveTTW[8]);
  std::string STACK(1, ' ');
  R02GEL(LINE, N, DELIM, "", "", 0, WORD, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, STACK, IERR);
  store_position(saveTTW, STATE, NW, POS, IWS, PREV, IERR);
}

void R02TNW3(std::string_view LINE, int N, std::string_view DELIM, std::string_view BOUNDS,
             std::string_view LINKERS, std::string& WORD, int& LW, int* saveTTW, std::string& STACK,
             int& IERR) {
  static bool checked = false;
  first_call_check(checked, saveTTW, "R02TNW3 --W- \"saveTTW(1)\" must be set to 1 at the first call");
  fresh_line(LINE, saveTTW);
  // FLAG (element 8) is held to 0 or 1.
  if (saveTTW[7] != 0 && saveTTW[7] != 1) saveTTW[7] = 0;
  int STATE = saveTTW[0], NW = saveTTW[1], POS = saveTTW[2], IWS = 0, DEPTH = saveTTW[6];
  char CH = ' ', PREV = static_cast<char>(saveTTW[8]);
  R02GEL(LINE, N, DELIM, BOUNDS, LINKERS, saveTTW[7], WORD, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, STACK, IERR);
  saveTTW[6] = DEPTH;
  store_position(saveTTW, STATE, NW, POS, IWS, PREV, IERR);
}

void R02GEL0(std::string_view LINE, int N, std::string_view DELIM, std::string& WORD, int& LW, char& CH,
             char& PREV, int* saveTTW, int& IERR) {
  static bool checked = false;
  static std::string stack(1, ' ');
  first_call_check(checked, saveTTW, "R02GEL0 --W- \"saveTTW(1)\" must be set to 1 at the first call ");
  // The stack is kept between calls and blanked whenever a new line starts.
  if (fresh_line(LINE, saveTTW)) stack = " ";
  int STATE = saveTTW[0], NW = saveTTW[1], POS = saveTTW[2], IWS = 0, DEPTH = 0;
  PREV = static_cast<char>(saveTTW[8]);
  R02GEL(LINE, N, DELIM, "", "", 0, WORD, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
  store_position(saveTTW, STATE, NW, POS, IWS, PREV, IERR);
}

int R02NUMW3(std::string_view LINE, std::string_view DELIM, std::string_view BOUNDS, std::string_view LINKERS) {
  std::string word(256, ' '), stack(set_length, ' ');
  int LW = 0, NW = 0, IWS = 0, POS = 0, STATE = 1, DEPTH = 0, IERR = 0;
  char CH = ' ', PREV = ' ';
  R02GEL(LINE, 0, DELIM, BOUNDS, LINKERS, 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
  // A walk with N = 0 counts every word. Status -1 (a blank line, or no word asked beyond) still
  // gives the count, and any failure gives 0.
  return IERR >= -1 ? NW : 0;
}

bool R02ISKEY(std::string_view WORD, std::string_view KEYS) {
  int at = 0;
  char first = R02BCHA1(WORD, "L", at, 0);
  // An at of 0 means no character was found, so the word is not a key.
  if (at == 0) return false;
  return R02CCO1(std::string_view(&first, 1), KEYS, 0);
}

void R02TTP1(std::string_view LINE, std::string_view DELIM, std::string_view BOUNDS, std::string_view LINKERS,
             std::string_view KEYS, std::vector<std::string>& KEYTOK, int& NKEY,
             std::vector<std::string>& VALTOK, int& NVAL, int& IERR) {
  const int length = R02LEN(LINE);
  // A blank line returns with NKEY, NVAL and IERR untouched.
  if (length == 0) return;
  NKEY = 0;
  NVAL = 0;
  IERR = 0;
  // The lexer's own position array starts in state 1, so the first call begins a fresh line.
  int save[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string word(256, ' '), stack(set_length, ' ');
  for (int k = 1; k <= length; ++k) {
    int LW = 0, status = 0;
    // Each k re-walks the line from its start, since N >= 0 always restarts.
    R02TNW3(LINE, k, DELIM, BOUNDS, LINKERS, word, LW, save, stack, status);
    if (status == -1) break;
    // A cut word (status -2 with letters) is kept; -2 with no letters is the linker error.
    const bool cut_word = status == -2 && LW > 0;
    if (status < 0 && !cut_word) {
      IERR = status;  // a failed lexer would fail the same way for every later word
      return;
    }
    int L = 0;
    R02TRIM(word, L);
    if (R02ISKEY(word, KEYS)) {
      // Tokens beyond an array's size are dropped and not counted.
      if (NKEY < static_cast<int>(KEYTOK.size())) rt::assign(KEYTOK[NKEY++], word);
    } else if (NVAL < static_cast<int>(VALTOK.size())) {
      rt::assign(VALTOK[NVAL++], word);
    }
    // Statuses 1 and 3 mark the last word of the line.
    if (status == 1 || status == 3) break;
  }
}
