/*
 * Writes a shell script that records the arguments it is started with, then polls for that record
 * and splits it back into strings.
 */
#include "tests/unit/shell/ArgumentRecorder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

ArgumentRecorder::ArgumentRecorder(std::filesystem::path program, std::filesystem::path record)
    : program_(std::move(program)), record_(std::move(record)) {
  // The script puts the path between single quotes, where a quote inside it would end the string
  // early.
  if (record_.string().find('\'') != std::string::npos) {
    throw std::invalid_argument("the record path must not hold a single quote");
  }
  std::filesystem::create_directories(program_.parent_path());
  std::ofstream script(program_, std::ios::trunc);
  // NUL separators keep arguments with spaces or line breaks intact. The record gets its final
  // name by a move once it is complete, so a waiting reader doesn't see half of it.
  script << "#!/bin/sh\n"
         << "printf '%s\\000' \"$0\" \"$@\" > '" << record_.string() << ".partial'\n"
         << "mv '" << record_.string() << ".partial' '" << record_.string() << "'\n";
  // Linux refuses to execute a file that is still open for writing.
  script.close();
  std::filesystem::permissions(program_, std::filesystem::perms::owner_all |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec);
}

bool ArgumentRecorder::WasStarted() const {
  return std::filesystem::exists(record_);
}

std::optional<std::vector<std::string>> ArgumentRecorder::WaitForArguments(
    std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!WasStarted()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream file(record_, std::ios::binary);
  std::vector<std::string> arguments;
  std::string argument;
  // Each argument ends in NUL, so no empty string follows the last one.
  while (std::getline(file, argument, '\0')) {
    arguments.push_back(argument);
  }
  return arguments;
}
