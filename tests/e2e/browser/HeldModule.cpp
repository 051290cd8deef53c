// A module whose loading holds until the test lets it go. While it loads, the dynamic loader's lock
// and GModule's are held, as they are for the whole time the web engine's libraries load.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

__attribute__((constructor)) void HoldLoading() {
  const char* gate = std::getenv("WGQB_TEST_MODULE_GATE");
  if (gate == nullptr) {
    return;
  }
  std::ofstream(std::string(gate) + "/loading");
  const std::string release = std::string(gate) + "/release";
  // Never held for more than a minute, so that a broken test cannot hang.
  for (int waited = 0; waited < 6000 && access(release.c_str(), F_OK) != 0; ++waited) {
    usleep(10000);
  }
}

}  // namespace
