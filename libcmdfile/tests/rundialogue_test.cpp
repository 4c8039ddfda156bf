// The opening steps of a run (mode, log name, description, random sequence and tables) as both
// programs' dialogues take them from RunDialogue, with their own steps hooked in.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "../../libscat/tests/console.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "results.hpp"
#include "status.hpp"
#include "rundialogue.hpp"
#include "units.hpp"

namespace {

constexpr int log_unit = 3;
constexpr const char* start_text = "  === OPENING  started at";

// A program's dialogue: it notes each hook, and opens its log as it is named when opens_log is
// set (as trelk8e does; korvel6 opens it later).
class ProgramDialogue : public cmdfile::RunDialogue {
 public:
  ProgramDialogue(cmdfile::FatalPath& fatal, cmdfile::CommandFile* command, cmdfile::RunOpening& opening,
                  bool opens_log)
      : RunDialogue(fatal, command, log_unit, opening, start_text), opening_(opening), opens_log_(opens_log) {}
  std::string hooks;

 private:
  void before_question(OpeningQuestion question) override {
    hooks += question == OpeningQuestion::log_file ? "help:log " : "help:description ";
  }
  void log_named() override {
    hooks += "named:" + opening_.identificator + " ";
    if (!opens_log_) return;
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    options.live = true;
    ASSERT_EQ(rt::open_unit(log_unit, opening_.log_name, options), rt::ok);
    rt::write_line(log_unit, start_text);
  }
  void random_seeded() override { hooks += "seeded:" + std::to_string(opening_.idum) + " "; }

  cmdfile::RunOpening& opening_;
  bool opens_log_;
};

std::tm nine_ten_eleven() {
  std::tm t{};
  t.tm_hour = 9, t.tm_min = 10, t.tm_sec = 11;
  return t;
}

}  // namespace

// Guards: an echo lost from a log opened as it is named (trelk8e), a log opened by the shared steps
// for a program that opens its own later (korvel6), a help box put before a question a
// command-file run does not ask, and the first deviate drawn before idum holds minus the seed.
TEST(RunOpening, StepsFillTheOpeningAndGoToTheLogOnlyOnceItIsOpen) {
  struct Case {
    const char* name;
    bool command_file;
    bool opens_log;
    const char* hooks;
    const char* description;
  };
  const Case cases[] = {
      {"console, log opened as named", false, true, "help:log named:run help:description seeded:-91011 ",
       "My project"},
      {"console, log opened later", false, false, "help:log named:run help:description seeded:-91011 ",
       "My project"},
      {"command file, log opened later", true, false, "help:log named:run seeded:-91011 ", ""},
  };
  for (const Case& c : cases) {
    Console console(c.command_file ? "" : "Expert\nrun.log\nMy project   \n");
    std::ofstream("run.cmd") << "run.log\n";
    std::remove("run.log");
    set_local_clock(nine_ten_eleven);
    cmdfile::FatalPath fatal("opening.err", "Opening");
    cmdfile::CommandFile command(fatal);
    cmdfile::RunOpening opening;
    std::string hooks;
    const int status = fatal.run([&] {
      if (c.command_file) command.open("run.cmd");
      ProgramDialogue d(fatal, c.command_file ? &command : nullptr, opening, c.opens_log);
      d.computation_mode();
      d.log_file();
      d.project_description();
      d.start_random_and_tables();
      hooks = d.hooks;
    });
    set_local_clock(nullptr);
    rt::close_unit(log_unit);
    ASSERT_EQ(status, 0) << c.name;
    EXPECT_EQ(hooks, c.hooks) << c.name;
    EXPECT_EQ(opening.interactive, !c.command_file) << c.name;
    EXPECT_TRUE(opening.expert) << c.name;
    EXPECT_EQ(opening.mode, "Expert") << c.name;
    EXPECT_EQ(opening.log_name, "run.log") << c.name;
    EXPECT_EQ(opening.description, c.description) << c.name;
    EXPECT_EQ(opening.seed_hhmmss, 91011) << c.name;
    EXPECT_EQ(opening.ndirections, 4182) << c.name;
    const std::string screen = console.take();
    EXPECT_NE(screen.find(" Project identificator .................................. : run\n"), std::string::npos)
        << c.name << screen;
    EXPECT_NE(screen.find(" Random sequence initialized from ....................... : 91011\n"),
              std::string::npos)
        << c.name << screen;
    if (c.opens_log) {
      EXPECT_EQ(contents("run.log"), std::string(start_text) + "\n" +
                                         " Project identificator .................................. : run\n"
                                         " Project decsription .................................... : My project\n"
                                         " Random sequence initialized from ....................... : 91011\n")
          << c.name;
    } else {
      EXPECT_FALSE(std::ifstream("run.log").good()) << c.name;
    }
  }
}
