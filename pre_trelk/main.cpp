// pre_trelk: trelk8e's starting CA model from the sequence of the whole protein and the PDB files
// of its known domains; no argument (--help shows how to run it). Exit status 0 after a completed
// run and after --help, 1 after a fatal message, an answer refused from a file or a pipe, a read
// error of standard input, or an option or argument refused, 2 when standard input ends while a
// question waits for its answer.
#include "starting_model.hpp"

int main(int argc, char** argv) { return pre_trelk_main(argc, argv); }
