// veskan's main routine.
#include "veskan_main.hpp"

#include <new>

#include "new_files.hpp"
#include "stop.hpp"
#include "units.hpp"
#include "veskan_application.hpp"

namespace veskan {

int veskan_main(const std::vector<std::string>& arguments) {
  rt::take_file_size_limit_as_write_error();
  veskan_application application;
  int status = 0;
  try {
    veskan_application_set_arguments(application, arguments);
    application.run(status);
    application.destroy();
  } catch (const rt::Stop& stop) {
    return rt::finish_stop(stop);
  } catch (const std::bad_alloc&) {
    // Units are closed before the message is written, and the result is 1 whatever status the run
    // had set.
    rt::close_all_units();
    rt::write_error_line("Allocation would exceed memory limit");
    return 1;
  }
  rt::flush_all_units();
  return status;
}

}  // namespace veskan
