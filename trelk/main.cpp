// trelk8e: rigid-body modelling of multidomain proteins against scattering curves.
#include <string>
#include <vector>

#include "hostinfo.hpp"
#include "run.hpp"
#include "text.hpp"

int main(int argc, char** argv) {
  S_SETARGS(argc, argv);
  // The first command-line word names the command file; further words are ignored.
  std::vector<std::string> arguments;
  if (S_IARGC() > 0) arguments.emplace_back(rt::trim_right(S_GETARG(1, 80)));
  return trelk::TRELK08(arguments);
}
