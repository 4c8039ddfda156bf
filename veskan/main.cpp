// veskan: ab-initio shape determination from a prax result file with dummy atoms.
// Exit status 0 after a completed run (and --help, --version), 1 after a fatal message (an answer
// refused from a file or a pipe, a standard input that cannot be read included) or an output file
// that cannot be written, 2 when standard input ends while a question waits for its answer.
#include <string>
#include <vector>

#include "veskan_main.hpp"

int main(int argc, char** argv) { return veskan::veskan_main(std::vector<std::string>(argv, argv + argc)); }
