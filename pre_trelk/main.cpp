// pre_trelk: trelk8e's starting CA model from the sequence of the whole protein and the PDB files
// of its known domains. Exit status 0 after a completed run, 1 after a fatal message, an answer
// refused from a file or a pipe, or a read error of standard input, 2 when standard input ends
// while a question waits for its answer.
#include "starting_model.hpp"

int main(int argc, char** argv) { return pre_trelk_main(argc, argv); }
