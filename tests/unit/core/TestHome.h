#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Points HOME and the XDG_* variables at a fresh temporary folder for the
// life of the object and restores them afterwards, so tests never touch the
// real user's files.
class TestHome {
 public:
  TestHome();
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Home() const { return root_ / "home"; }
  std::filesystem::path DataHome() const { return root_ / "data"; }
  std::filesystem::path ConfigHome() const { return root_ / "config"; }
  std::filesystem::path SystemData() const { return root_ / "system-data"; }
  // DataHome/星樂/wgqb, the launcher's data folder, without trailing "/".
  std::filesystem::path DataFolder() const;

  // Changes a variable until the object ends; nullopt unsets it.
  void Set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// Writes bytes to path, creating the parent folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
