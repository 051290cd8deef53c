/*
 * Draws random names until create_directory makes a new folder; false means that the name was
 * already taken.
 */
#include "tests/support/TemporaryFolder.h"

#include <random>

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
  std::random_device random;
  std::filesystem::path folder;
  do {
    folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
  } while (!std::filesystem::create_directory(folder));
  return folder;
}
