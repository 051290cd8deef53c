#include "tools/bench/DemoSite.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tests/support/DisplayStack.h"

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

DemoSite::DemoSite(const fs::path& program, const fs::path& folder) : log_(folder / "site.log") {
  const fs::path portFile = folder / "site.port";
  process_ = std::make_unique<wgqb::testsupport::ChildProcess>(
      std::vector<std::string>{program, "--port", "0", "--port-file", portFile, "--log", log_},
      folder / "site.out");
  if (!wgqb::testsupport::WaitUntil([&] { return fs::exists(portFile); },
                                    std::chrono::seconds(20))) {
    throw std::runtime_error("the demo site did not start");
  }
  origin_ = "http://127.0.0.1:" + std::to_string(std::stoi(ReadFile(portFile)));
}

bool DemoSite::Logged(const std::string& line) const {
  return ReadFile(log_).find(line) != std::string::npos;
}
