// pre_trelk: trelk8e's starting CA model from the sequence of the whole protein and the PDB files
// of its known domains. Exit status 0 after a completed run, 1 after a fatal message, an answer
// refused from a file or a pipe, or a read error of standard input, 2 when standard input ends
// while a question waits for its answer.
#include "hostinfo.hpp"
#include "starting_model.hpp"
#include "stop.hpp"
#include "units.hpp"

int main(int argc, char** argv) {
  S_SETARGS(argc, argv);
  try {
    DAMCHA01();
  } catch (const rt::Stop& stop) {
    return rt::finish_stop(stop);
  }
  rt::close_all_units();
  rt::flush_all_units();
  return 0;
}
