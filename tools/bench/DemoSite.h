#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/DisplayStackChild.h"

// The demo platform site (wgqb-demosite) as a child process on a free port of 127.0.0.1, its
// request log ("METHOD TARGET STATUS[ session]" per line) in the given folder; options go to the
// site's command line.
class DemoSite {
 public:
  DemoSite(const std::filesystem::path& program, const std::filesystem::path& folder,
           const std::vector<std::string>& options = {});

  const std::string& Origin() const { return origin_; }
  const std::filesystem::path& LogPath() const { return log_; }
  // Whether the log holds line, from byte from on.
  bool Logged(const std::string& line, std::size_t from = 0) const;
  std::size_t LogSize() const;
  // The values a page reported under name (GET /demo/event?name=NAME&value=NUMBER), in the log
  // from byte from on.
  std::vector<double> Reported(const std::string& name, std::size_t from) const;

 private:
  std::filesystem::path log_;
  std::string origin_;
  std::unique_ptr<wgqb::testsupport::ChildProcess> process_;
};

std::string ReadFile(const std::filesystem::path& path);
