// The fuzz targets' confinement: whatever names an input gives a program, and wherever they come
// from (an answer, a command file's record, an Alms file's title, a remembered folder), the process
// changes nothing outside the folders it may write in. Every change to the file system (making,
// writing, truncating, renaming, linking or removing a file or folder) elsewhere is refused by the
// kernel with EACCES (Landlock), for root too; reading stays free. A file's mode, owner, times and
// extended attributes lie outside what Landlock refuses.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// Confines the changes of this process and of the processes it starts to beneath the given folders
// (and writing to /dev/null), for the rest of its life. "" when confined, else why not (a kernel
// without Landlock, a folder that cannot be opened); the process is then left as it was.
std::string confine_changes(const std::vector<std::string>& folders);

// The folders libFuzzer writes in, from its command line (argv[0] aside): the corpus folders (the
// arguments that name folders), the folder of -artifact_prefix (the working folder without one, as
// libFuzzer then writes its findings there), of -exact_artifact_path and of -merge_control_file,
// and the temporary folder and the working folder when -merge, -set_cover_merge, -fork, -jobs or
// -workers is given (their control files and logs).
std::vector<std::string> fuzzer_output_folders(int argc, char** argv);

}  // namespace fuzz
