/*
 * Checks what set_earlier_dialogue changes: a script line starting with "!" becomes an empty
 * answer only while it is on, and the host row in SYSINF1 and SYSINF2 switches from WIN_NT to
 * MS_DOS. EarlierDialogue turns it on for one scope and its destructor turns it off again, so
 * later tests and blocks see the usual dialogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "askans.hpp"
#include "asknam.hpp"
#include "console.hpp"
#include "hostdesc.hpp"
#include "text.hpp"

namespace {

// Turns the earlier dialogue on for one test.
struct EarlierDialogue {
  EarlierDialogue() { set_earlier_dialogue(true); }
  ~EarlierDialogue() { set_earlier_dialogue(false); }
};

}  // namespace

// In the usual dialogue the comment line is passed over and "answer" is read. In the earlier one
// the comment line gives the default, and only the second question reads "answer".
TEST(EarlierDialogue, ACommentLineIsAnEmptyAnswerOnlyInTheEarlierDialogue) {
  {
    Console console("! a note\nanswer\n");
    std::string answer(10, ' ');
    ASKANS("Question", "default", answer);
    EXPECT_EQ(rt::trim_right(answer), "answer");
  }
  {
    const EarlierDialogue earlier;
    Console console("! a note\nanswer\n");
    std::string answer(10, ' ');
    ASKANS("Question", "default", answer);
    EXPECT_EQ(rt::trim_right(answer), "default");
    ASKANS("Question", "default", answer);
    EXPECT_EQ(rt::trim_right(answer), "answer");
  }
}

// With the switch on, "!" gives an empty name and no extension is added. After the scope closes,
// the same question appends ".pdb" and the WIN_NT row is back.
TEST(EarlierDialogue, FileQuestionDescribesTheHostByTheMsDosRow) {
  {
    const EarlierDialogue earlier;
    Console console("!\nname\n");
    std::string name(20, ' ');
    ASKNAM("Input pdb file name", "pdb", name);
    EXPECT_EQ(rt::trim_right(name), "");
    EXPECT_EQ(rt::trim_right(SYSINF2[0]), "MS_DOS");
    EXPECT_EQ(SYSINF1[3], 25);
  }
  Console console("name\n");
  std::string name(20, ' ');
  ASKNAM("Input pdb file name", "pdb", name);
  EXPECT_EQ(rt::trim_right(name), "name.pdb");
  EXPECT_EQ(rt::trim_right(SYSINF2[0]), "WIN_NT");
  EXPECT_EQ(SYSINF1[3], 48);
}
