// The veskan program as one object: settings from the command line or the general dialogue,
// data defaults from a first reading of the prax file, the annealing settings of the chosen
// mode, the six output names from the prefix, then the file interface's run.
#pragma once

#include <string>
#include <vector>

#include "veskan_file_interface.hpp"

namespace veskan {

class veskan_application : public veskan_file_interface {
 public:
  void run(int& status) override;
  void log_configuration() override;

  // The process arguments, the program name first.
  std::vector<std::string> arguments;
};

// Records the process arguments (for the options scanner and the "Full command line" entry).
void veskan_application_set_arguments(veskan_application& object, std::vector<std::string> arguments);
// The whole run; status 0, or 1 when an output file cannot be written.
void veskan_application_run(veskan_application& object, int& status);
// The defaults of a fresh run.
void veskan_application_reset(veskan_application& object);
// The "Run as:" block, then the file interface's configuration blocks.
void veskan_application_log_configuration(veskan_application& object);
// Each output name is the trimmed prefix with its suffix, cut or blank-padded to 1024 characters.
void veskan_application_output_names(veskan_application& object);
// The program name and the arguments joined by single blanks, cut or padded to 1024 characters.
std::string veskan_application_command_line(const veskan_application& object);

}  // namespace veskan
