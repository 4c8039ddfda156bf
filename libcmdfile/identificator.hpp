// The project identificator of korvel6 and trelk8e: the leading part of the log file name that
// names the model and fit files.
#pragma once

#include <string>
#include <string_view>

namespace cmdfile {

// The first min(L - 4, 6) characters of the log name (L its significant length), none when L <= 4.
std::string project_identificator(std::string_view log_name);

}  // namespace cmdfile
