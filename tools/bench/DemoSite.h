#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/DisplayStackChild.h"

// The demo platform site (wgqb-demosite) as a child process on a free port of 127.0.0.1, its
// request log ("METHOD TARGET STATUS[ session]" per line) in the given folder.
class DemoSite {
 public:
  DemoSite(const std::filesystem::path& program, const std::filesystem::path& folder);

  const std::string& Origin() const { return origin_; }
  const std::filesystem::path& LogPath() const { return log_; }
  bool Logged(const std::string& line) const;

 private:
  std::filesystem::path log_;
  std::string origin_;
  std::unique_ptr<wgqb::testsupport::ChildProcess> process_;
};

std::string ReadFile(const std::filesystem::path& path);
