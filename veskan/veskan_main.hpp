// What veskan's main does, as a routine that a test can run in a child process.
#pragma once

#include <string>
#include <vector>

namespace veskan {

// A file-size limit made a write error (not a signal that ends the process), then the whole run of
// the program object with the process arguments (the program name first). Gives the exit status:
// 0 after a completed run (and --help, --version), 1 after a fatal message (an answer refused from
// a file or a pipe, a standard input that cannot be read included) or an output file that cannot
// be written, 2 when standard input ends while a question waits for its answer.
int veskan_main(const std::vector<std::string>& arguments);

}  // namespace veskan
