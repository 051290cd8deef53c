#include "tests/unit/core/TestHome.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

std::optional<std::string> Getenv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

#ifdef _WIN32
// The Windows build's tests: the variables mean nothing to Windows itself.
void SetVariable(const std::string& name, const std::optional<std::string>& value) {
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

std::filesystem::path MakeTemporaryFolder() {
  std::random_device random;
  std::filesystem::path folder;
  do {
    folder = std::filesystem::temp_directory_path() / ("wgqb-core-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(folder));
  return folder;
}
#else
void SetVariable(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wgqb-core-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  return pattern;
}
#endif

}  // namespace

TestHome::TestHome() : root_(MakeTemporaryFolder()) {
  // The launcher's own DataFolder is left out on purpose of these four, so tests can see whether
  // the code creates it.
  for (const auto& folder : {Home(), DataHome(), ConfigHome(), SystemData()}) {
    std::filesystem::create_directories(folder);
  }
  Set("HOME", Home().string());
  Set("XDG_DATA_HOME", DataHome().string());
  Set("XDG_CONFIG_HOME", ConfigHome().string());
  Set("XDG_DATA_DIRS", SystemData().string());
  Set("XDG_CACHE_HOME", (root_ / "cache").string());
  Set("XDG_STATE_HOME", (root_ / "state").string());
  Set("XDG_CONFIG_DIRS", (root_ / "system-config").string());
}

TestHome::~TestHome() {
  for (const auto& [name, value] : saved_) {
    SetVariable(name, value);
  }
  std::error_code ignored;
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TestHome::DataFolder() const {
  return DataHome() / std::filesystem::path(u8"星樂") / "wgqb";
}

void TestHome::Set(const std::string& name, const std::optional<std::string>& value) {
  if (!saved_.contains(name)) {
    saved_[name] = Getenv(name);
  }
  SetVariable(name, value);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
