// The project identificator of korvel6 and trelk8e: the leading part of the log file's name that
// names the model and fit files, which go into the log's folder.
#pragma once

#include <string>
#include <string_view>

namespace cmdfile {

// The folder part of the log name, up to and including its last '/'; "" when it has none.
std::string log_folder(std::string_view log_name);

// The first min(L - 4, 6) characters of the log's file name without its folder (L the significant
// length of that file name in characters), none when L <= 4. A name that is valid UTF-8 counts
// its characters and is never cut inside one; any other name counts its bytes.
std::string project_identificator(std::string_view log_name);

// A result's name beside the log: the log's folder, then the name.
std::string beside_log(std::string_view log_name, const std::string& name);

}  // namespace cmdfile
