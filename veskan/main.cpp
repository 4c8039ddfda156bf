// veskan: ab-initio shape determination from a prax result file with dummy atoms.
// Exit status 0 after a completed run (and --help, --version), 1 after a fatal message (an answer
// refused from a file or a pipe, a standard input that cannot be read included) or an output file
// that cannot be written, 2 when standard input ends while a question waits for its answer.
#include <new>
#include <string>
#include <vector>

#include "stop.hpp"
#include "units.hpp"
#include "veskan_application.hpp"

int main(int argc, char** argv) {
  static veskan::veskan_application application;
  int status = 0;
  try {
    veskan::veskan_application_set_arguments(application, std::vector<std::string>(argv, argv + argc));
    application.run(status);
    application.destroy();
  } catch (const rt::Stop& stop) {
    return rt::finish_stop(stop);
  } catch (const std::bad_alloc&) {
    rt::close_all_units();
    rt::write_error_line("Allocation would exceed memory limit");
    return 1;
  }
  rt::flush_all_units();
  return status;
}
