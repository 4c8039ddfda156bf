// veskan: ab-initio shape determination from a prax result file with dummy atoms.
// Exit status 0 after a completed run (and --help, --version), 1 after a fatal message or an
// output file that cannot be written, 2 when the input layer stops the run.
#include <string>
#include <vector>

#include "veskan_main.hpp"

int main(int argc, char** argv) { return veskan::veskan_main(std::vector<std::string>(argv, argv + argc)); }
