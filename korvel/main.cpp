// korvel6: rigid-body refinement of a complex of subunits against small-angle scattering curves.
// No argument: an interactive run; one argument: the command file with the core answers; --help
// shows how to run it. Exit status 0 after a completed run and after --help, 1 on the fatal path
// (korvel.err says why) and after an unknown option.
#include "run.hpp"

int main(int argc, char** argv) { return korvel::korvel6_main(argc, argv); }
