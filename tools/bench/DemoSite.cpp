/*
 * Runs the demo site as a child process and answers questions about its traffic from the request
 * log it writes. The constructor returns only once the site's port file exists, and builds the
 * origin from the number in it. Each query reads the log afresh, so a caller can take LogSize
 * before a step and pass it as from to see only what came later.
 */
#include "tools/bench/DemoSite.h"

#include <chrono>
#include <cstdlib>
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

DemoSite::DemoSite(const fs::path& program, const fs::path& folder,
                   const std::vector<std::string>& options)
    : log_(folder / "site.log") {
  fs::create_directories(folder);
  const fs::path portFile = folder / "site.port";
  std::vector<std::string> argv{program, "--port", "0", "--port-file", portFile, "--log", log_};
  argv.insert(argv.end(), options.begin(), options.end());
  process_ = std::make_unique<wgqb::testsupport::ChildProcess>(argv, folder / "site.out");
  if (!wgqb::testsupport::WaitUntil([&] { return fs::exists(portFile); },
                                    std::chrono::seconds(20))) {
    throw std::runtime_error("the demo site did not start");
  }
  origin_ = "http://127.0.0.1:" + std::to_string(std::stoi(ReadFile(portFile)));
}

bool DemoSite::Logged(const std::string& line, std::size_t from) const {
  return ReadFile(log_).find(line, from) != std::string::npos;
}

std::size_t DemoSite::LogSize() const {
  // With the error code, a log that does not exist yet counts as empty instead of throwing.
  std::error_code error;
  const auto size = fs::file_size(log_, error);
  return error ? 0 : size;
}

std::vector<double> DemoSite::Reported(const std::string& name, std::size_t from) const {
  const std::string log = ReadFile(log_);
  const std::string mark = "GET /demo/event?name=" + name + "&value=";
  std::vector<double> values;
  // For the name fps, "GET /demo/event?name=fps&value=59.5 200" gives 59.5: strtod starts after
  // the mark and stops at the space.
  for (auto at = log.find(mark, from); at != std::string::npos; at = log.find(mark, at + 1)) {
    values.push_back(std::strtod(log.c_str() + at + mark.size(), nullptr));
  }
  return values;
}
