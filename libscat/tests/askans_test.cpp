// Console questions driven by scripted answers: the prompt line column by column, defaults kept
// on an empty answer, comments, refused answers asked again, end of input; the text helpers.
#include "askans.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console.hpp"
#include "text.hpp"

namespace {

std::string dots(int n) { return std::string(n, '.'); }

TEST(ASKANS, PromptLineColumnByColumn) {
  Console console("\n");
  std::string answer(10, ' ');
  ASKANS("Number of subunits", "2", answer);
  // Question in 1-18, dots in 20-40, "< " in 42-43, the default in 55, " >" in 56-57 of the
  // composed line; the record has a blank in front and ": " after it.
  const std::string want = " Number of subunits " + dots(21) + " <" + std::string(12, ' ') + "2 >: ";
  EXPECT_EQ(console.take(), want);
  EXPECT_EQ(answer, rt::fixed_text(10, "2"));
}

TEST(ASKANS, PromptWithoutDefaultRunsTheDotsToColumn57) {
  Console console("x\n");
  std::string answer(10, ' ');
  ASKANS("Log file name", "", answer);
  EXPECT_EQ(console.take(), " Log file name " + dots(43) + ": ");
  EXPECT_EQ(answer, rt::fixed_text(10, "x"));
}

TEST(ASKANS, AnswersDefaultsAndComments) {
  struct Case {
    const char* script;
    const char* answer;
    int prompts;  // a comment-only line is read again without a new prompt
    bool ended;
  } const cases[] = {
      {"\n", "def", 1, false},
      {"   ! keep the default\n", "def", 1, false},
      {"! a remark\n! another\nnew\n", "new", 1, false},
      {"12 ! with a remark\n", "12", 1, false},
      {"a long answer cut to the text\n", "a long ans", 1, false},
      {"", "def", 1, true},
      {"! a remark only, then the end", "def", 1, true},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string answer(10, ' ');
    ASKANS("Question", "def", answer);
    EXPECT_EQ(answer, rt::fixed_text(10, c.answer)) << c.script;
    const std::string shown = console.take();
    int prompts = 0;
    for (std::size_t at = shown.find(">: "); at != std::string::npos; at = shown.find(">: ", at + 1)) ++prompts;
    EXPECT_EQ(prompts, c.prompts) << c.script;
    EXPECT_EQ(answer_input_ended(), c.ended) << c.script;
  }
}

// The number of prompts a dialogue wrote (each ends with ">: ").
int prompts_in(const std::string& shown) {
  int n = 0;
  for (std::size_t at = shown.find(">: "); at != std::string::npos; at = shown.find(">: ", at + 1)) ++n;
  return n;
}

TEST(ASKINUM, AnswersDefaultsAndRepeats) {
  struct Case {
    const char* script;
    int value, prompts;
  } const cases[] = {
      {"\n", 5, 1},        {"12;\n", 12, 1},     {",\n", 0, 1},     {"7,\n", 7, 1},   {"1.0\n", 1, 1},
      {"x\n8\n", 8, 2},    {"! note\n9\n", 9, 1}, {"5\n", 5, 1},     {"", 5, 1},       {"-2147483648\n3\n", 3, 2},
      {"1 2\n", 12, 1},    {"2.7\n", 2, 1},      {"0.5\n\n", 5, 2},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    int i = 5;
    ASKINUM("Number of subunits", i);
    EXPECT_EQ(i, c.value) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(prompts_in(shown), c.prompts) << c.script;
    EXPECT_EQ(shown.substr(0, 56), " Number of subunits " + dots(21) + " <" + std::string(12, ' ') + "5") << c.script;
  }
}

TEST(ASKDNUM, AnswersDefaultsAndRepeats) {
  struct Case {
    const char* script;
    double value;
    int prompts;
  } const cases[] = {
      {"\n", 123.456, 1}, {"1.5-3\n", 1.5e-3, 1}, {"2;\n", 2.0, 1}, {"abc\n-4.25\n", -4.25, 2},
      {"123.5\n", 123.456, 1},  // repeats the shown default: the value is kept, not rounded
      {"123.50\n", 123.5, 1},   {"", 123.456, 1},     {"1E400\n\n", 123.456, 2},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    double x = 123.456;
    ASKDNUM("Maximum diameter", x);
    EXPECT_DOUBLE_EQ(x, c.value) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(prompts_in(shown), c.prompts) << c.script;
    EXPECT_EQ(shown.substr(0, 56), " Maximum diameter " + dots(23) + " <" + std::string(8, ' ') + "123.5") << c.script;
  }
}

TEST(ASKINUM2, DefaultTextAndPrompt) {
  Console console("\n");
  int i1 = 10, i2 = 20;
  ASKINUM2("Range", i1, i2);
  // The default: 10 ending in column 12, the comma in 13, 20 ending in 25; shown in a field of 29.
  const std::string pair = std::string(10, ' ') + "10," + std::string(10, ' ') + "20";
  EXPECT_EQ(console.take(), " Range " + dots(21) + " < " + pair + " >: ");
  EXPECT_EQ(i1, 10);
  EXPECT_EQ(i2, 20);
}

TEST(ASKINUM2, AnswersAndTheRepeatLine) {
  const std::string repeat = " ASKINUM2 -E- Please repeat the load\n";
  struct Case {
    const char* script;
    int i1, i2, repeats;
  } const cases[] = {
      {"7\n", 7, 4, 0},          {"7;9\n", 7, 9, 0},       {"7 9\n", 7, 9, 0},      {",9\n", 3, 9, 0},
      {"7 x\n\n", 7, 4, 1},      {"7 x\n8 2\n", 8, 2, 1}, {"1.0 2\n5\n", 5, 4, 1}, {"x\n", 3, 4, 1},
      {"1,2,3\n", 1, 2, 0},      {"! note\n6\n", 6, 4, 0}, {"", 3, 4, 0},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    int i1 = 3, i2 = 4;
    ASKINUM2("Range", i1, i2);
    EXPECT_EQ(i1, c.i1) << c.script;
    EXPECT_EQ(i2, c.i2) << c.script;
    const std::string shown = console.take();
    int repeats = 0;
    for (std::size_t at = shown.find(repeat); at != std::string::npos; at = shown.find(repeat, at + 1)) ++repeats;
    EXPECT_EQ(repeats, c.repeats) << c.script;
    EXPECT_EQ(prompts_in(shown), c.repeats + 1) << c.script;
  }
}

TEST(ASKYON, AnswersAndDefaults) {
  const std::string repeat = " Please answer by Yes, No, or CR for default.\n";
  struct Case {
    const char* def;
    const char* script;
    char first;
    int repeats;
  } const cases[] = {
      {"N", "\n", 'N', 0},       {"y", "\n", 'Y', 0},        {"N", "yes\n", 'Y', 0},
      {"Y", "no\n", 'N', 0},     {"N", "maybe\nY\n", 'Y', 1}, {"", "\n\nn\n", 'N', 2},
      {"x", "\nq\ny\n", 'Y', 2}, {"Y", "", 'Y', 0},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string answer(4, ' ');
    ASKYON("Fixed subunit?", c.def, answer);
    EXPECT_EQ(answer[0], c.first) << c.def << "|" << c.script;
    const std::string shown = console.take();
    int repeats = 0;
    for (std::size_t at = shown.find(repeat); at != std::string::npos; at = shown.find(repeat, at + 1)) ++repeats;
    EXPECT_EQ(repeats, c.repeats) << c.def << "|" << c.script;
  }
}

TEST(ASKYON, PromptShowsTheDefaultWord) {
  Console console("\n");
  std::string answer(4, ' ');
  ASKYON("Fixed subunit?", "n", answer);
  EXPECT_EQ(console.take(), " Fixed subunit? [ Y / N ] " + dots(15) + " <" + std::string(11, ' ') + "No >: ");
  EXPECT_EQ(answer, "NO  ");  // the shown default word, upper-cased
  Console blank("y\n");
  ASKYON("", "", answer);
  EXPECT_EQ(blank.take(), " [ Y / N ] " + dots(47) + ": ");
}

TEST(ASKYON, AnswerUpperCasedOutsideQuotes) {
  Console console("yes 'a' b\n");
  std::string answer(12, ' ');
  ASKYON("Go on?", "", answer);
  EXPECT_EQ(answer, rt::fixed_text(12, "YES 'a' B"));
}

TEST(ASKYON, EndOfInputWithoutUsableDefaultStops) {
  for (const char* script : {"", "maybe\n", "maybe"}) {
    Console console(script);
    std::string answer(4, ' ');
    EXPECT_EQ(stop_status([&] { ASKYON("Go on?", "", answer); }), 2) << script;
    try {
      ASKYON("Go on?", "", answer);
    } catch (const rt::Stop& s) {
      EXPECT_EQ(s.text(), " ASKYON -E- End of input while waiting for an answer.");
    }
  }
}

TEST(ASKYON, ZeroLengthAnswerStillEndsTheQuestion) {
  Console console("\nn\n");
  std::string answer;
  ASKYON("Go on?", "", answer);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(console.in.peek(), std::char_traits<char>::eof());
}

TEST(UPCASE, QuotedPartsKeepTheirCase) {
  std::string out(5, '#');
  UPCASE("a'b'c", out);
  EXPECT_EQ(out, "A'b'C");
  std::string shorter(3, '#');
  UPCASE("abcdef", shorter);
  EXPECT_EQ(shorter, "ABC");
  std::string longer(6, '#');
  UPCASE("x1y", longer);
  EXPECT_EQ(longer, "X1Y###");
}

TEST(TextHelpers, LengthsAndWords) {
  EXPECT_EQ(LENCS(" \t  \t"), 0);
  EXPECT_EQ(LENCS(""), 0);
  EXPECT_EQ(LENCS("ab \0"), 2);
  int first = -1, last = -1;
  SIGCHA("  ab ", first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 4);
  SIGCHA("", first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  SIGCHA(" \t ", first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  struct Case {
    const char* text;
    int words;
  } const cases[] = {{"one, two  three", 3}, {"a,,b", 2}, {"", 0}, {" , ,", 0}, {",x,", 1}, {"\tx\ty ", 2}};
  for (const Case& c : cases) EXPECT_EQ(NWORDS(c.text), c.words) << c.text;
}

}  // namespace
