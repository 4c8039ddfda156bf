// trelk8e: rigid-body modelling of multidomain proteins against scattering curves.
#include <string>
#include <vector>

#include "run.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return trelk::TRELK08(arguments);
}
