// Word lexer: walks of lines word by word under each character set, the traps of the state
// machine (a character read again after a blank, the blank that delimits only inside DELIM,
// one warning per dropped character, the failed state that persists), and the front ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "lexer.hpp"

namespace {

// Pairs a word, taken as the first LW characters of the buffer, with the IERR status that came
// back with it; the defaulted equality lets whole expected vectors be compared in one EXPECT_EQ.
struct Word {
  std::string text;
  int status;
  bool operator==(const Word&) const = default;
};

// Lets gtest print a Word in failure messages as its text and status instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Word& w) { return os << "{\"" << w.text << "\", " << w.status << "}"; }

struct Walk {
  std::vector<Word> words;
  std::string messages;
};

// Walks LINE with N = -1 until the last word or a failure.
Walk walk(std::string_view line, std::string_view delim, std::string_view bounds, std::string_view linkers,
          int flag = 0, int word_length = 40) {
  // The capture is opened before the first call so that the messages of every call in the walk end
  // up in one string.
  CaptureOutput capture;
  Walk result;
  // The length of the word buffer is the longest word R02GEL may store; longer words are cut to it
  // with a warning per dropped character, as in the cut-word test below.
  std::string word(word_length, ' '), stack(32, ' ');
  // These start a fresh walk (STATE 1, all counts and positions zero). They are passed by
  // reference and carry the walk from one call to the next, so they must not be reset inside the
  // loop.
  int LW = 0, NW = 0, IWS = 0, POS = 0, STATE = 1, DEPTH = 0, IERR = 0;
  char CH = ' ', PREV = ' ';
  // The guard of 50 calls ends a walk that never reports its last word or a failure.
  for (int guard = 0; guard < 50; ++guard) {
    R02GEL(line, -1, delim, bounds, linkers, flag, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
    // The status is recorded with each word, so the last element shows what ended the walk: 1 for
    // the last word, 3 for a cut last word, or a negative failure code.
    result.words.push_back({word.substr(0, LW), IERR});
    // Only 0 (a word with more to follow) and 2 (a cut word with more to follow) go on to the next
    // call.
    if (IERR != 0 && IERR != 2) break;
  }
  result.messages = capture.take();
  return result;
}

TEST(R02GEL, WalksLinesWordByWord) {
  const std::string quotes = "''\"\"";
  struct Case {
    const char* what;
    std::string line, delim, bounds, linkers;
    int flag;
    std::vector<Word> words;
  };
  // An all-blank line gives status -1 and an empty word at once; in every other case the final
  // word carries status 1.
  const std::vector<Case> cases = {
      {"blank and comma", "a, b  c", " ,", "", "", 0, {{"a", 0}, {"b", 0}, {"c", 1}}},
      {"two commas give an empty word", "a,,b", " ,", "", "", 0, {{"a", 0}, {"", 0}, {"b", 1}}},
      {"trailing comma gives an empty last word", "a,", " ,", "", "", 0, {{"a", 0}, {"", 1}}},
      {"leading comma gives an empty first word", ",a", " ,", "", "", 0, {{"", 0}, {"a", 1}}},
      {"a blank after a word is read again", "ab  cd e", " ,", "", "", 0, {{"ab", 0}, {"cd", 0}, {"e", 1}}},
      {"blank and comma make one delimiter", "a , b", " ,", "", "", 0, {{"a", 0}, {"b", 1}}},
      {"trailing blank of DELIM is not a delimiter", "a b,c", ", ", "", "", 0, {{"a b", 0}, {"c", 1}}},
      {"blank DELIM delimits by blanks only", "a,b c", "", "", "", 0, {{"a,b", 0}, {"c", 1}}},
      {"linker glues quoted words", "x = \"a b\"", " ,", quotes, "=", 0, {{"x=\"a b\"", 1}}},
      {"apostrophe inside double quotes", "\"John's.cmd\" x", " ,", quotes, "=", 0,
       {{"\"John's.cmd\"", 0}, {"x", 1}}},
      {"opening boundary starts a word with FLAG 0", "f(1, 2)", " ,", "()", "", 0, {{"f", 0}, {"(1, 2)", 1}}},
      {"opening boundary after blanks with FLAG 0", "f (1)", " ,", "()", "", 0, {{"f", 0}, {"(1)", 1}}},
      {"opening boundary continues a word with FLAG 1", "f(1, 2)", " ,", "()", "", 1, {{"f(1, 2)", 1}}},
      {"nested boundaries", "[a(b c)] d", " ", "[]()", "", 0, {{"[a(b c)]", 0}, {"d", 1}}},
      {"empty line", "   ", " ,", "", "", 0, {{"", -1}}},
  };
  for (const Case& c : cases) {
    Walk w = walk(c.line, c.delim, c.bounds, c.linkers, c.flag);
    EXPECT_EQ(w.words, c.words) << c.what;
    EXPECT_EQ(w.messages, "") << c.what;
  }
  // One step further after the last word: nothing more.
  Walk w = walk("a", " ", "", "");
  EXPECT_EQ(w.words, (std::vector<Word>{{"a", 1}}));
}

// A failure still lets the words read before it come back with status 0, as "a" before the open
// "(" does; the failing call itself returns an empty word and prints its message.
TEST(R02GEL, RefusesBadLinesWithTheirMessages) {
  struct Case {
    const char* what;
    std::string line, delim, bounds, linkers;
    std::vector<Word> words;
    std::string messages;
  };
  const std::vector<Case> cases = {
      {"closing with nothing open", "a)", " ", "()", "", {{"", -3}}, " R02GEL ---E- Unmatched boundaries: )\n"},
      {"line ends inside boundaries", "a (b c", " ", "()", "", {{"a", 0}, {"", -3}},
       " R02GEL ---E- Unmatched boundaries: (\n"},
      {"crossed boundaries", "[a(b]", " ", "[]()", "", {{"", -3}}, " R02GEL ---E- Unmatched boundaries: ]\n"},
      {"quote inside other boundaries is ordinary", "'a\"b'", " ", "''\"\"", "", {{"'a\"b'", 1}}, ""},
      {"quote closing an outer quote", "'(a'", " ", "''()", "", {{"", -3}},
       " R02GEL ---E- Unmatched boundaries: '\n"},
      {"linker first", "=a", " ", "", "=", {{"", -2}}, " R02GEL ---E- No left word for linking.\n"},
      {"linker after a delimiter", "a,=b", ",", "", "=", {{"a", 0}, {"", -2}},
       " R02GEL ---E- No left word for linking.\n"},
      {"character in two sets", "a", " ,", "", ",", {{"", -4}},
       " R02GEL ---E- Nonunique character in delimiter/bound/link lists!\n"
       "              delimiters:  ,\n"
       "              boundaries:\n"
       "              linkers:    ,\n"
       " R02GEL ---E- Processing failed.\n"},
  };
  for (const Case& c : cases) {
    Walk w = walk(c.line, c.delim, c.bounds, c.linkers);
    EXPECT_EQ(w.words, c.words) << c.what;
    EXPECT_EQ(w.messages, c.messages) << c.what;
  }
}

// Once a call fails, STATE stays at 8 and every later call fails with the same message until the
// caller sets STATE back to 1.
TEST(R02GEL, FailedStatePersistsUntilTheCallerRestarts) {
  CaptureOutput capture;
  std::string word(10, ' '), stack(4, ' ');
  int LW = 0, NW = 0, IWS = 0, POS = 0, STATE = 1, DEPTH = 0, IERR = 0;
  char CH = ' ', PREV = ' ';
  // The line ends inside the open "(", so the call gives -3 and leaves STATE at 8.
  R02GEL("(a", 1, " ", "()", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
  EXPECT_EQ(IERR, -3);
  EXPECT_EQ(STATE, 8);
  // The unmatched-boundary message is discarded here so that each loop step checks only its own
  // message.
  capture.take();
  for (int n : {1, -1, 0}) {  // even a request for word 1, which would otherwise start afresh
    R02GEL("b c", n, " ", "", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
    EXPECT_LT(IERR, 0);
    EXPECT_EQ(STATE, 8);
    EXPECT_EQ(capture.take(), " R02GEL ---E- Processing failed.\n");
  }
  // Resetting STATE alone is enough. The other variables still hold what the failed call left, yet
  // word 2 of "b c" is found as "c" starting in column 3.
  STATE = 1;
  R02GEL("b c", 2, " ", "", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
  EXPECT_EQ(IERR, 1);
  EXPECT_EQ(word.substr(0, LW), "c");
  EXPECT_EQ(IWS, 3);

  // 9 lies outside the states 1 to 8, so the call gives -5 and names the bad state.
  STATE = 9;
  R02GEL("b", 1, " ", "", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
  EXPECT_EQ(IERR, -5);
  EXPECT_EQ(capture.take(),
            " R02GEL ---E- State value outside [1:8]: 9\n"
            "              Check the R02GEL initialization.\n"
            " R02GEL ---E- Processing failed.\n");

  // A walk resumed with a nesting depth the stack cannot hold fails instead of reading past it.
  for (int depth : {-1, 5}) {
    // This resumes a walk inside the "(" at position 1. The stack holds 4 characters, so a depth
    // of 5 is beyond it, and so is -1.
    STATE = 5;
    NW = 1;
    POS = 1;
    DEPTH = depth;
    R02GEL("(a b", -1, " ", "()", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
    EXPECT_EQ(IERR, -5) << depth;
    EXPECT_EQ(STATE, 8) << depth;
    EXPECT_EQ(capture.take(),
              " R02GEL ---E- Boundary nesting outside the stack.\n"
              "              Check the R02GEL initialization.\n"
              " R02GEL ---E- Processing failed.\n")
        << depth;
  }
}

// The word buffer here holds 3 characters. Each dropped character gives one warning, so "abcdef"
// loses "def" and warns three times. A cut word gets status 2 if more words follow and 3 if it is
// the last.
TEST(R02GEL, CutWordsWarnOncePerDroppedCharacter) {
  struct Case {
    std::string line;
    std::vector<Word> words;
    int warnings;
  };
  const Case cases[] = {
      {"abcdef", {{"abc", 3}}, 3},
      {"abcd ef", {{"abc", 2}, {"ef", 1}}, 1},
      {"abc d", {{"abc", 0}, {"d", 1}}, 0},
      {"'abcd'", {{"'ab", 3}}, 3},
  };
  for (const Case& c : cases) {
    Walk w = walk(c.line, " ", "''", "", 0, 3);
    EXPECT_EQ(w.words, c.words) << c.line;
    std::string expected;
    for (int i = 0; i < c.warnings; ++i) expected += " R02GEL ---W- Exceeded maximum word length (3).\n";
    EXPECT_EQ(w.messages, expected) << c.line;
  }
}

// Asking for word N directly gives IWS, the 1-based column where it starts, and PREV, the
// delimiter before it. For "bb" that is ';' in column 3; for "c" it is a blank in column 7. N = 4
// is past the three words and gives -1 with IWS 0, and N = 0 gives the last word.
TEST(R02GEL, WordByNumberGivesItsColumnAndTheDelimiterBefore) {
  struct Case {
    int n;
    std::string word;
    int status, start;
    char prev;
  };
  const Case cases[] = {
      {1, "a", 0, 1, ' '}, {2, "bb", 0, 3, ';'}, {3, "c", 1, 7, ' '}, {4, "", -1, 0, ' '}, {0, "c", 1, 7, ' '},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh state, so word N is searched from the start of the line.
    std::string word(8, ' '), stack(2, ' ');
    int LW = 0, NW = 0, IWS = 0, POS = 0, STATE = 1, DEPTH = 0, IERR = 0;
    char CH = ' ', PREV = ' ';
    R02GEL("a;bb  c", c.n, " ;", "", "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
    EXPECT_EQ(word.substr(0, LW), c.word) << c.n;
    EXPECT_EQ(IERR, c.status) << c.n;
    EXPECT_EQ(IWS, c.start) << c.n;
    // PREV is compared only when a word was found.
    if (c.status >= 0) {
      EXPECT_EQ(PREV, c.prev) << c.n;
    }
  }
}

TEST(FrontEnds, WalkWithTheirStateArray) {
  CaptureOutput capture;
  // R02TNW: no boundaries; a cut word gives -2.
  int save[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string word(3, ' ');
  int LW = 0, IERR = 0;
  std::vector<Word> got;
  // The loop stops only at status 1, so the -2 of a cut word does not end it. Without boundaries
  // the quote is an ordinary character: "'cdef'" is a six-character word, cut to "'cd" with three
  // warnings.
  for (int i = 0; i < 5 && IERR != 1; ++i) {
    R02TNW("ab,'cdef' g", -1, " ,", word, LW, save, IERR);
    got.push_back({word.substr(0, LW), IERR});
  }
  EXPECT_EQ(got, (std::vector<Word>{{"ab", 0}, {"'cd", -2}, {"g", 1}}));
  // After the walk, element 5 equals 11, the length of the line.
  EXPECT_EQ(save[5], 11);
  EXPECT_EQ(capture.take(), std::string(" R02GEL ---W- Exceeded maximum word length (3).\n").append(
                                " R02GEL ---W- Exceeded maximum word length (3).\n"
                                " R02GEL ---W- Exceeded maximum word length (3).\n"));

  // R02TNW3: boundaries and linkers, FLAG from element 8 (an out-of-range value counts as 0).
  for (int flag : {0, 7, 1}) {
    // Index 7 is the FLAG element. With 0 or the out-of-range 7, "(" starts a new word "(x)"; with
    // 1 it continues "f".
    int s3[9] = {1, 0, 0, 0, 0, 0, 0, flag, 0};
    std::string w3(20, ' '), stack(8, ' ');
    got.clear();
    IERR = 0;
    for (int i = 0; i < 5 && IERR != 1; ++i) {
      R02TNW3("k=v f(x)", -1, " ", "()", "=", w3, LW, s3, stack, IERR);
      got.push_back({w3.substr(0, LW), IERR});
    }
    if (flag == 1)
      EXPECT_EQ(got, (std::vector<Word>{{"k=v", 0}, {"f(x)", 1}}));
    else
      EXPECT_EQ(got, (std::vector<Word>{{"k=v", 0}, {"f", 0}, {"(x)", 1}})) << flag;
  }

  // R02GEL0 gives back the last character read and the delimiter before the word.
  int s0[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  char CH = ' ', PREV = ' ';
  // The word is asked for by number (N = 2) from a fresh state array.
  R02GEL0("x;y", 2, " ;", word, LW, CH, PREV, s0, IERR);
  EXPECT_EQ(word.substr(0, LW), "y");
  EXPECT_EQ(PREV, ';');
  EXPECT_EQ(CH, 'y');
  // Index 8 of the state array keeps the delimiter before the word, the same ';' returned in PREV.
  EXPECT_EQ(s0[8], ';');
  EXPECT_EQ(capture.take(), "");
}

// "a," counts 2 because the trailing comma gives an empty word. The last line counts 3 because the
// quotes keep "my file" as one word and the linker joins "a = b". A line that fails gives 0 and
// prints its message once.
TEST(R02NUMW3, CountsWordsAndGivesZeroAfterAFailure) {
  CaptureOutput capture;
  EXPECT_EQ(R02NUMW3("", " ,", "", ""), 0);
  EXPECT_EQ(R02NUMW3("   ", " ,", "", ""), 0);
  EXPECT_EQ(R02NUMW3("a, b  c", " ,", "", ""), 3);
  EXPECT_EQ(R02NUMW3("a,", " ,", "", ""), 2);
  EXPECT_EQ(R02NUMW3("-f \"my file\" a = b", " ,", "''\"\"", "="), 3);
  EXPECT_EQ(capture.take(), "");
  EXPECT_EQ(R02NUMW3("a 'b", " ,", "''\"\"", "="), 0);
  EXPECT_EQ(capture.take(), " R02GEL ---E- Unmatched boundaries: '\n");
}

// Words that start with a character of the last argument go to keys and the rest to values. Each
// is cut or blank-padded to its element length: 4 for keys, 6 for values. A blank line leaves all
// three outputs untouched, at -7.
TEST(R02TTP1, SortsWordsIntoKeywordAndValueTokens) {
  CaptureOutput capture;
  std::vector<std::string> keys(3, std::string(4, ' ')), values(2, std::string(6, ' '));
  int nkey = -7, nval = -7, ierr = -7;
  R02TTP1("   ", " ", "", "", "-", keys, nkey, values, nval, ierr);
  EXPECT_EQ(nkey, -7);
  EXPECT_EQ(nval, -7);
  EXPECT_EQ(ierr, -7);

  R02TTP1("-f file.dat -verbose x y", " ", "''", "", "-", keys, nkey, values, nval, ierr);
  EXPECT_EQ(nkey, 2);
  EXPECT_EQ(keys[0], "-f  ");
  EXPECT_EQ(keys[1], "-ver");
  EXPECT_EQ(nval, 2);  // the third value finds no room
  EXPECT_EQ(values[0], "file.d");
  EXPECT_EQ(values[1], "x     ");
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(capture.take(), "");

  // A failure stops the walk at once, with one message.
  R02TTP1("a 'b c", " ", "''", "", "-", keys, nkey, values, nval, ierr);
  // Only "a" was stored before the open quote stopped the walk.
  EXPECT_EQ(nval, 1);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(capture.take(), " R02GEL ---E- Unmatched boundaries: '\n");

  // Leading blanks are skipped before the first character is tested, a blank text is no key, and
  // the comparison keeps case, so 'k' is not 'K'.
  EXPECT_TRUE(R02ISKEY("  -x", "-+"));
  EXPECT_FALSE(R02ISKEY("    ", "-"));
  EXPECT_FALSE(R02ISKEY("k", "K"));
}

}  // namespace
