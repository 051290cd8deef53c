#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The demo platform site (wgqb-demosite) as a child process on a free port of 127.0.0.1, with
// its request log in a file of the given folder. Stopped (SIGTERM) when destroyed at the latest.
class DemoSiteProcess {
 public:
  // extraArguments are passed on, e.g. {"--offer-update", "1.0.0.5"}; {"--port", "N"} takes
  // port N instead of a free one (for a site that comes up after the launcher has tried it).
  DemoSiteProcess(const std::filesystem::path& folder,
                  std::vector<std::string> extraArguments = {});
  ~DemoSiteProcess();
  DemoSiteProcess(const DemoSiteProcess&) = delete;
  DemoSiteProcess& operator=(const DemoSiteProcess&) = delete;

  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT": the SiteBase, DownloadBase and forum origin of lander.ini.
  std::string Origin() const;
  // The request log so far, one "METHOD TARGET STATUS[ session]" line per request.
  std::string Log() const;
  // Sends SIGTERM and returns the exit status as waitpid reports it.
  int Stop();

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};
