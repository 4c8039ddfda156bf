// trelk8e: rigid-body modelling of multidomain proteins against scattering curves.
#include "run.hpp"

int main(int argc, char** argv) { return trelk::trelk8e_main(argc, argv); }
