// Console questions driven by scripted answers: the prompt line column by column, defaults kept
// on an empty answer, comments, refused answers (the run stopped from a pipe, asked again at a
// terminal), end of input; the text helpers.
#include "askans.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <sys/wait.h>

#include "asknam.hpp"
#include "console.hpp"
#include "terminal.hpp"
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

// From a file or a pipe a refused answer stops at once (status 1) naming the answer and the
// question, and sets nothing: the value stays the earlier one.
TEST(ASKINUM, AnswersDefaultsAndRefusals) {
  const std::string digits_32 = std::string(31, '0') + "7";
  struct Case {
    std::string script;
    int value;
    std::string refused;  // the answer named by the stop, "" when taken
  } const cases[] = {
      {"\n", 5, ""},      {"12;\n", 12, ""}, {",\n", 0, ""},   {"7,\n", 7, ""},
      {"1.0\n", 1, ""},   {"! note\n9\n", 9, ""}, {"5\n", 5, ""}, {"", 5, ""},
      {"1 2\n", 12, ""},  {"x\n8\n", 5, "x"},     {"0.5\n\n", 5, "0.5"},
      {"-2147483648\n3\n", 5, "-2147483648"},
      // A whole number is 3 however it is written; a fraction is refused, not dropped.
      {"3.\n", 3, ""},    {"3e0\n", 3, ""},  {"+3\n", 3, ""},  {"03\n", 3, ""},
      {"2.7\n", 5, "2.7"}, {"1.9\n", 5, "1.9"}, {"25e-1\n", 5, "25e-1"},
      // The whole answer counts, not the 16 characters of the text it is read into, nor only the 32
      // a whole number is read from.
      {"3                 x\n", 5, "3                 x"},
      {digits_32 + "\n", 7, ""},
      {"0" + digits_32 + "\n", 5, "0" + digits_32},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    int i = 5;
    const std::string stop = stop_text([&] { ASKINUM("Number of subunits", i); });
    EXPECT_EQ(stop, c.refused.empty() ? "" : rt::refused_answer_line(c.refused, "Number of subunits")) << c.script;
    EXPECT_EQ(i, c.value) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(prompts_in(shown), 1) << c.script;
    EXPECT_EQ(shown.substr(0, 56), " Number of subunits " + dots(21) + " <" + std::string(12, ' ') + "5") << c.script;
  }
}

TEST(ASKDNUM, AnswersDefaultsAndRefusals) {
  const std::string zeros_255 = std::string(255, '0');
  struct Case {
    std::string script;
    double value;
    std::string refused;  // the answer named by the stop, "" when taken
  } const cases[] = {
      {"\n", 123.456, ""},   {"1.5-3\n", 1.5e-3, ""}, {"2;\n", 2.0, ""},
      {"123.5\n", 123.456, ""},  // repeats the shown default: the value is kept, not rounded
      {"123.50\n", 123.5, ""},   {"", 123.456, ""},     {"abc\n-4.25\n", 123.456, "abc"},
      {"1E400\n\n", 123.456, "1E400"}, {"1e999\n", 123.456, "1e999"}, {"-1e999\n", 123.456, "-1e999"},
      // The 256 characters a number is read from, and one more: refused, not cut to the first 256.
      {zeros_255 + "7\n", 7.0, ""},
      {zeros_255 + "77\n", 123.456, zeros_255 + "77"},
      {"3.20" + std::string(300, ' ') + "7\n", 123.456, "3.20" + std::string(300, ' ') + "7"},
      {std::string(400, '9') + "\n", 123.456, std::string(400, '9')},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    double x = 123.456;
    const std::string stop = stop_text([&] { ASKDNUM("Maximum diameter", x); });
    EXPECT_EQ(stop, c.refused.empty() ? "" : rt::refused_answer_line(c.refused, "Maximum diameter")) << c.script;
    EXPECT_DOUBLE_EQ(x, c.value) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(prompts_in(shown), 1) << c.script;
    EXPECT_EQ(shown.substr(0, 56), " Maximum diameter " + dots(23) + " <" + std::string(8, ' ') + "123.5") << c.script;
    if (c.script.size() > 256 && !c.refused.empty()) {
      EXPECT_NE(shown.find(">:  Longer than the 256 characters a number is read from: \""), std::string::npos) << shown;
    }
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

// A refused pair keeps both earlier values, the first one too when it converted.
TEST(ASKINUM2, AnswersAndRefusals) {
  struct Case {
    const char* script;
    int i1, i2;
    const char* refused;
  } const cases[] = {
      {"7\n", 7, 4, nullptr},     {"7;9\n", 7, 9, nullptr},      {"7 9\n", 7, 9, nullptr},
      {",9\n", 3, 9, nullptr},    {"1,2,3\n", 3, 4, "1,2,3"},    {"! note\n6\n", 6, 4, nullptr},
      {"", 3, 4, nullptr},        {"7 x\n\n", 3, 4, "7 x"},     {"1.5 2\n5\n", 3, 4, "1.5 2"},
      {"x\n", 3, 4, "x"},        {"1.0 2e0\n", 1, 2, nullptr}, {"2 2.9\n", 3, 4, "2 2.9"},
      {"00000000000000000000000000000001 2\n", 1, 2, nullptr},
      {"000000000000000000000000000000001 2\n", 3, 4, "000000000000000000000000000000001 2"},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    int i1 = 3, i2 = 4;
    const std::string stop = stop_text([&] { ASKINUM2("Range", i1, i2); });
    EXPECT_EQ(stop, c.refused ? " Refused answer \"" + std::string(c.refused) + "\" at the question: Range"
                              : std::string())
        << c.script;
    EXPECT_EQ(i1, c.i1) << c.script;
    EXPECT_EQ(i2, c.i2) << c.script;
    EXPECT_EQ(prompts_in(console.take()), 1) << c.script;
  }
}

// A refused range says why: a word that is no number (a range typed with a dash, two dots or
// "to") or a third number (a decimal comma) is told what to give, the first and the last as two
// whole numbers; a number that is not whole gets the reason of the other whole-number questions,
// naming that number. A tab parts the two numbers as a blank does.
TEST(ASKINUM2, ARefusedRangeSaysWhatToGive) {
  const std::string give = "; give the first and the last subunits as two whole numbers, such as \"1 3\"";
  const std::string three = " A range of three numbers (a decimal comma parts a number in two)";
  struct Case {
    const char* typed;
    std::string reason;  // "" when taken
    int i1, i2;
  } const cases[] = {
      {"1-3", " ASKINUM2 -E- Please repeat the load: \"1-3\"" + give, 3, 4},
      {"1 - 3", " ASKINUM2 -E- Please repeat the load: \"1 - 3\"" + give, 3, 4},
      {"1..3", " ASKINUM2 -E- Please repeat the load: \"1..3\"" + give, 3, 4},
      {"1 to 3", " ASKINUM2 -E- Please repeat the load: \"1 to 3\"" + give, 3, 4},
      {"one three", " ASKINUM2 -E- Please repeat the load: \"one three\"" + give, 3, 4},
      {"1,5 67", three + ": \"1,5 67\"" + give, 3, 4},
      {"1,2 3", three + ": \"1,2 3\"" + give, 3, 4},
      {"1 3,0", three + ": \"1 3,0\"" + give, 3, 4},
      {"1 3 x", "", 1, 3},
      {"1 2.5", " Not a whole number: \"2.5\"", 3, 4},
      {"1.5 2", " Not a whole number: \"1.5\"", 3, 4},
      {"1 0.5", " Not a whole number: \"0.5\"", 3, 4},
      {"1 99999999999", " Too large for a whole number: \"99999999999\"", 3, 4},
      {"1 000000000000000000000000000000003", " Longer than the 32 characters a number is read from: "
                                              "\"000000000000000000000000000000003\"", 3, 4},
      {"1\t3", "", 1, 3},
      {"1 3.0", "", 1, 3},
      {"1e0;3", "", 1, 3},
  };
  for (const Case& c : cases) {
    Console console(c.typed + std::string("\n"));
    int i1 = 3, i2 = 4;
    const std::string stop = stop_text([&] { ASKINUM2("Range", i1, i2, "subunits"); });
    EXPECT_EQ(i1, c.i1) << c.typed;
    EXPECT_EQ(i2, c.i2) << c.typed;
    if (c.reason.empty()) {
      EXPECT_EQ(stop, "") << c.typed;
      continue;
    }
    EXPECT_EQ(stop, rt::refused_answer_line(c.typed, "Range")) << c.typed;
    EXPECT_TRUE(console.take().ends_with(">: " + c.reason + "\n")) << c.typed;
  }
}

// The answer is judged from its first character that is not a blank or a tab.
TEST(ASKYON, AnswersAndDefaults) {
  struct Case {
    const char* def;
    const char* script;
    char first;
    const char* refused;
  } const cases[] = {
      {"N", "\n", 'N', nullptr},      {"y", "\n", 'Y', nullptr},       {"N", "yes\n", 'Y', nullptr},
      {"Y", "no\n", 'N', nullptr},    {"Y", "", 'Y', nullptr},         {"N", "  Y\n", 'Y', nullptr},
      {"Y", " \t n\n", 'N', nullptr}, {"N", "maybe\nY\n", ' ', "maybe"}, {"", "\nn\n", ' ', ""},
      {"x", "\ny\n", ' ', ""},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string answer(4, ' ');
    const std::string stop = stop_text([&] { ASKYON("Fixed subunit?", c.def, answer); });
    EXPECT_EQ(stop, c.refused ? " Refused answer \"" + std::string(c.refused) + "\" at the question: Fixed subunit?"
                              : std::string())
        << c.def << "|" << c.script;
    EXPECT_EQ(answer[0], c.first) << c.def << "|" << c.script;
  }
}

// A question with a list takes an answer of the list only, judged from its first character that is
// not a blank or a tab, in either case; an empty answer takes the default, and nothing else is ever
// taken for one of the list. The prompt shows the default as any question does.
TEST(ASKCHOICE, AnswersDefaultsAndRefusals) {
  const ChoiceOf mode = [](std::string_view answer) { return first_letter_choice(answer, "UE"); };
  struct Case {
    const char* script;
    int choice;
    const char* refused;
  } const cases[] = {
      {"\n", 0, nullptr},          {"e\n", 1, nullptr},          {"Expert\n", 1, nullptr},
      {" \t e\n", 1, nullptr},     {"user ! remark\n", 0, nullptr}, {"", 0, nullptr},
      {"x\ne\n", -1, "x"},        {"'e'\n", -1, "'e'"},         {"1\n", -1, "1"},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    int choice = -1;
    const std::string stop = stop_text([&] { choice = ASKCHOICE("Mode", "User", "User, Expert", mode); });
    EXPECT_EQ(stop, c.refused ? " Refused answer \"" + std::string(c.refused) + "\" at the question: Mode" : std::string())
        << c.script;
    EXPECT_EQ(choice, c.choice) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(shown.substr(0, 60), " Mode " + dots(35) + " <" + std::string(9, ' ') + "User >: ") << c.script;
    if (c.refused) {
      EXPECT_NE(shown.find(">: " + reason_naming(" Please answer by User, Expert, or CR for default", c.refused) + "\n"),
                std::string::npos)
          << shown;
    }
  }
  EXPECT_EQ(first_letter_choice("", "UE"), -1);
  EXPECT_EQ(judged_choice(" \te\t ", mode), 1);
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
  for (const char* script : {"", "! note"}) {
    Console console(script);
    std::string answer(4, ' ');
    EXPECT_EQ(stop_status([&] { ASKYON("Go on?", "", answer); }), 2) << script;
    Console again(script);
    EXPECT_EQ(stop_text([&] { ASKYON("Go on?", "", answer); }), " ASKYON -E- End of input while waiting for an answer.");
  }
}

TEST(ASKYON, ZeroLengthAnswerStillEndsTheQuestion) {
  Console console("n\n");
  std::string answer;
  ASKYON("Go on?", "", answer);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(console.in.peek(), std::char_traits<char>::eof());
}

// An answer that holds a NUL or another control character is refused at every question (a NUL alone
// is no empty answer), named whole with such bytes shown; a tab is a blank.
TEST(ConsoleQuestions, AnAnswerWithAControlCharacterIsRefused) {
  using namespace std::string_literals;
  struct Case {
    std::function<std::string()> ask;  // the question; gives what it took
    std::string script;
    std::string refused;  // the answer the stop names, "" when taken
    std::string took;
  } const cases[] = {
      {[] { int i = 5; ASKINUM("Question", i); return std::to_string(i); }, "3\0x\n3\n"s, "3\0x"s, ""},
      {[] { int i = 5; ASKINUM("Question", i); return std::to_string(i); }, "\0\n"s, "\0"s, ""},
      {[] { int i = 5; ASKINUM("Question", i); return std::to_string(i); }, "\t3\t\n", "", "3"},
      {[] { double x = 1; ASKDNUM("Question", x); return std::to_string(x); }, " 1.5\x01\n", "1.5\x01", ""},
      {[] { int a = 1, b = 2; ASKINUM2("Question", a, b); return std::to_string(a); }, "1\x02 2\n", "1\x02 2", ""},
      {[] { std::string y(1, ' '); ASKYON("Question", "N", y); return y; }, "y\x7f\n", "y\x7f", ""},
      {[] { std::string a(8, ' '); ASKANS("Question", "P1", a); return a; }, "P2\x1b\n", "P2\x1b", ""},
      {[] { std::string a(8, ' '); ASKANS("Question", "P1", a); return a; }, "P2 ! \x1b\n", "", "P2      "},
      {[] { return ask_file_name("Question", "dat", 20); }, "run\0.dat\n"s, "run\0.dat"s, ""},
      {[] { return ask_file_name("Question", "dat", 20); }, "\r\r\n", "\r", ""},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string took;
    const std::string stop = stop_text([&] { took = c.ask(); });
    EXPECT_EQ(stop, c.refused.empty() ? "" : rt::refused_answer_line(c.refused, "Question")) << c.script;
    EXPECT_EQ(took, c.took) << c.script;
    if (c.refused.empty()) continue;
    EXPECT_NE(console.take().find(">:  The answer holds a control character: \"" + rt::shown_text(c.refused) + "\"\n"),
              std::string::npos)
        << c.script;
  }
  Console console("3\0x\n"s);
  int i = 5;
  EXPECT_EQ(stop_text([&] { ASKINUM("Number of subunits", i); }),
            " Refused answer \"3\\0x\" at the question: Number of subunits");
}

// At a terminal a refused answer is said why, naming it (a long one cut to 80 characters and
// "..."), and the question asked again with the value it held before; Enter takes that value.
TEST(ConsoleQuestions, AtATerminalARefusedAnswerIsSaidWhyAndAskedAgainWithTheEarlierValue) {
  const std::string long_answer(100, 'z');
  struct Case {
    std::function<std::string()> ask;  // the question; gives what it took
    std::string typed;
    std::string reason;  // the line after the first prompt
    std::string again;   // the end of the prompt asked again
    std::string took;
  } const cases[] = {
      {[] { int i = 5; ASKINUM("Number of subunits", i); return std::to_string(i); }, "x\n\n",
       " Not a whole number: \"x\"", "5 >: ", "5"},
      {[] { int i = 5; ASKINUM("Number of subunits", i); return std::to_string(i); }, long_answer + "\n\n",
       " Not a whole number: \"" + std::string(80, 'z') + "...\"", "5 >: ", "5"},
      {[] { double x = 1.5; ASKDNUM("Maximum diameter", x); return std::to_string(x); }, "1E400\n2\n",
       " Not a number, or too large for one: \"1E400\"", "1.500 >: ", std::to_string(2.0)},
      {[] { int a = 1, b = 3; ASKINUM2("Range", a, b); return std::to_string(a) + "," + std::to_string(b); },
       "2 x\n\n", " ASKINUM2 -E- Please repeat the load: \"2 x\"; give the first and the last as two whole numbers, "
       "such as \"1 3\"", "1,           3 >: ", "1,3"},
      {[] { std::string y(1, ' '); ASKYON("Go on?", "N", y); return y; }, "maybe\n  y\n",
       " Please answer by Yes, No, or CR for default: \"maybe\"", "No >: ", "Y"},
      {[] { int i = 5; ASKINUM("Number of subunits", i); return std::to_string(i); }, "2.5\n\n",
       " Not a whole number: \"2.5\"", "5 >: ", "5"},
      {[] { int i = 5; ASKINUM("Number of subunits", i); return std::to_string(i); }, "3\x01\n4\n",
       " The answer holds a control character: \"3\\x01\"", "5 >: ", "4"},
      {[] { double x = 1.5; ASKDNUM("Maximum diameter", x); return std::to_string(x); }, "1e999\n\n",
       " Not a number, or too large for one: \"1e999\"", "1.500 >: ", std::to_string(1.5)},
      // A decimal comma is told to be written as a point.
      {[] { double x = 1.5; ASKDNUM("Maximum diameter", x); return std::to_string(x); }, "2,5\n2.5\n",
       " Not a number, or too large for one: \"2,5\"; write a decimal point, not a comma", "1.500 >: ",
       std::to_string(2.5)},
      {[] { int i = 5; ASKINUM("Number of subunits", i); return std::to_string(i); }, "3,0\n3\n",
       " Not a whole number: \"3,0\"; write a decimal point, not a comma", "5 >: ", "3"},
      {[] {
         const ChoiceOf shape = [](std::string_view a) { return first_letter_choice(a, "POU"); };
         return std::to_string(ASKCHOICE("Shape", "Unknown", "Prolate, Oblate, Unknown", shape));
       },
       "q\n\n", " Please answer by Prolate, Oblate, Unknown, or CR for default: \"q\"", "Unknown >: ", "2"},
      {[] { return ask_required_name("Data file", "dat", 10); }, "\nrun\n", " A file name is needed: \"\"", ".dat >: ",
       "run.dat"},
  };
  for (const Case& c : cases) {
    const testkit::TerminalRun run = testkit::run_at_terminal(
        [&] {
          rt::write_line(rt::output_unit, "took " + c.ask());
          return 0;
        },
        c.typed);
    std::string screen = run.screen;
    screen.erase(std::remove(screen.begin(), screen.end(), '\r'), screen.end());
    ASSERT_TRUE(WIFEXITED(run.status)) << c.typed;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << screen;
    // The terminal echoes nothing here, so each answer's line goes on after its prompt.
    const std::size_t reason = screen.find(": " + c.reason + "\n");
    ASSERT_NE(reason, std::string::npos) << screen;
    EXPECT_NE(screen.find(c.again + "took " + c.took + "\n", reason), std::string::npos) << screen;
  }
}

// A question whose text begins on lines above its prompt is asked again whole after each refusal
// (a control character too); once answered, a later question asked again shows only its own line.
TEST(ConsoleQuestions, AQuestionOfSeveralLinesIsAskedAgainWhole) {
  const testkit::TerminalRun run = testkit::run_at_terminal(
      [] {
        const ChoiceOf shape = [](std::string_view a) { return first_letter_choice(a, "POU"); };
        {
          const QuestionName name("Expected particle shape");
          const QuestionLines above({" Expected particle shape: <P>rolate, <O>blate,"});
          ASKCHOICE(" or <U>nknown  ", "Unknown", "Prolate, Oblate, Unknown", shape);
        }
        int i = 5;
        ASKINUM("Number of subunits", i);
        return 0;
      },
      "q\nx\x01\np\nx\n2\n");
  std::string screen = run.screen;
  screen.erase(std::remove(screen.begin(), screen.end(), '\r'), screen.end());
  const std::string above = "  Expected particle shape: <P>rolate, <O>blate,\n";
  const std::string prompt = "  or <U>nknown .......................... <      Unknown >: ";
  const std::string subunits = " Number of subunits ..................... <            5 >: ";
  EXPECT_NE(screen.find(above + prompt + " Please answer by Prolate, Oblate, Unknown, or CR for default: \"q\"\n" +
                        above + prompt + " The answer holds a control character: \"x\\x01\"\n" + above + prompt +
                        subunits + " Not a whole number: \"x\"\n" + subunits),
            std::string::npos)
      << screen;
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
