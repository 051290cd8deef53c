#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A Wine prefix of a test's own: a copy of the template prefix that the Windows build's tests
// make (tests/win32/run-under-wine.sh), with a HOME of its own, Wine's messages off, no menu
// entries written to the desktop and the Traditional Chinese locale (code page 950) of the
// players' systems. Its wineserver runs from the start and is ended, with every Wine process of
// the prefix, when the prefix is destroyed.
class WinePrefix {
 public:
  // windowsBuild: the Windows build folder (its "wine" folder holds the template); folder: the
  // test's own folder, which gets "prefix" and "home".
  WinePrefix(const std::filesystem::path& windowsBuild, const std::filesystem::path& folder);
  ~WinePrefix();
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  // WINEPREFIX.
  const std::filesystem::path& Path() const { return prefix_; }
  // The folder beside the prefix for logs and files of the test's.
  const std::filesystem::path& Folder() const { return folder_; }
  // Where a path of drive C ("C:\ProgramData\x") lies on this file system.
  std::filesystem::path HostPath(const std::string& windowsPath) const;
  // The "NAME=value" entries a program of this prefix runs with.
  std::vector<std::string> Environment() const;

  struct RunResult {
    std::optional<int> exitCode;  // nullopt: did not end within the time allowed
    std::string output;
  };
  // Runs `wine arguments...` in the prefix to its end, e.g. {"reg", "add", ...}.
  RunResult Run(const std::vector<std::string>& arguments,
                std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  // The data of a registry value ("HKCU\Software\...", "name") as the registry holds it now,
  // in UTF-8; nullopt when the key or the value is missing. Reads a key export of `reg`.
  std::optional<std::string> RegistryValue(const std::string& key, const std::string& name) const;
  // Ends the prefix's wineserver and every process of the prefix; the registry is on disk then.
  void EndServer() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path state_;
  std::filesystem::path prefix_;
  std::filesystem::path home_;
};
