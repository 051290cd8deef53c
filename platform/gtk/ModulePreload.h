#pragma once

#include <string>
#include <thread>

// Maps a shared module and the libraries it needs on a thread of its own, so
// that the one who loads it later finds it in memory. Loading WebKitGTK and
// its libraries takes a good part of a second: done while the first window
// is drawn, it no longer delays the first page.
// A module that cannot be loaded is left for the real load to report.
class TModulePreload {
 public:
  explicit TModulePreload(const std::string& modulePath);
  ~TModulePreload();
  TModulePreload(const TModulePreload&) = delete;
  TModulePreload& operator=(const TModulePreload&) = delete;

  // Returns once the module is mapped (or could not be).
  void Wait();

 private:
  std::thread thread_;
};
