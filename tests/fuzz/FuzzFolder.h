#pragma once

#include <string>

// A private folder for harnesses that write files, removed with everything
// in it when the harness ends normally. It lives in $TMPDIR when that is
// set, else in /dev/shm where that is writable, so that the many small
// writes and syncs of a run stay in memory.
class FuzzFolder {
 public:
  FuzzFolder();
  ~FuzzFolder();
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes as the whole content of path; aborts the run when it cannot,
// since every later result would be meaningless.
void WriteFuzzFile(const std::string& path, std::string_view bytes);

// Sets an environment variable; aborts the run when it cannot.
void SetFuzzEnvironment(const char* name, const std::string& value);
