#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/IniStore.h"

// The private-profile buffer of a string read: 2048 UTF-16 units including
// the terminating NUL, so at most 2047 units of text.
inline constexpr std::size_t IniBufferUnits = 2048;

// An INI file read once, when it is constructed (by the store of
// core/IniStore.h), with the private-profile rules: names match without regard to ASCII case,
// blanks around names and values are trimmed, matching quotes around a value are removed, the first
// matching section and key win, lines starting with ";" are comments. A
// missing or unreadable file gives the defaults, and so does an empty name,
// which names no file.
class TMemIniFile {
 public:
  explicit TMemIniFile(const std::string& fileName);

  // The value, or the default when the key is missing, cut to fit a buffer
  // of bufferUnits UTF-16 units. A key present with an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue,
                         std::size_t bufferUnits = IniBufferUnits) const;

  // A string value whose "0x"/"0X" prefix becomes "$", read as decimal or as
  // "$" hexadecimal; the default when it does not parse or is empty.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

  // An integer value with default 0 or 1; any nonzero value is true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

 private:
  std::unique_ptr<const TIniSnapshot> snapshot_;
};

// An INI file read and written with the rules of TMemIniFile. Every read
// reads the file anew.
//
// The strings are kept by the store of core/IniStore.h. Our own store
// replaces the file atomically (a temporary file beside it renamed over it)
// and serialises writes within the process; on Windows the system's
// private-profile functions keep them.
class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The value, or the default when the key is missing, cut to fit a buffer
  // of bufferUnits UTF-16 units. A key present with an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue,
                         std::size_t bufferUnits = IniBufferUnits) const;

  // A string value whose "0x"/"0X" prefix becomes "$", read as decimal or as
  // "$" hexadecimal; the default when it does not parse or is empty.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

  // An integer value with default 0 or 1; any nonzero value is true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // False when nothing was written: no file name, an invalid name, a value
  // with a line break or NUL (it would add lines of its own), a file that
  // exists but cannot be read (rewriting it would lose its content), or a
  // failed write.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int value);

 private:
  std::string fileName_;
};
