#pragma once

#include <sys/types.h>

#include <string>

// Creates the folder when missing and makes it and everything below it the
// owner's alone: folders 0700, files 0600. Links are left as they are and
// never followed.
void MakeOwnerOnly(const std::string& folder);

// While it lives, files and folders that this process and the processes it
// starts create are the owner's alone.
class TOwnerOnlyFileModes {
 public:
  TOwnerOnlyFileModes();
  ~TOwnerOnlyFileModes();
  TOwnerOnlyFileModes(const TOwnerOnlyFileModes&) = delete;
  TOwnerOnlyFileModes& operator=(const TOwnerOnlyFileModes&) = delete;

 private:
  mode_t previous_;
};
