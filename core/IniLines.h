#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The private-profile rules for the lines of an INI file, shared by the
// document that writes a file and by the values read from one.

enum class IniEncoding { Utf8, Utf8Bom, Utf16LeBom };

// The file's text as UTF-8, without its byte order mark, and the encoding the
// bytes were in.
std::string IniText(std::string_view fileBytes, IniEncoding& encoding);
// The reverse: the file's bytes for its text in the encoding.
std::string IniFileBytes(std::string_view text, IniEncoding encoding);

// Calls visit for each line of text with its line end ("\r\n", "\r", "\n",
// or "" for a last line without one).
void ForEachIniLine(
    std::string_view text,
    const std::function<void(std::string_view line, std::string_view ending)>& visit);

std::string_view TrimIniBlanks(std::string_view text);

// The name of a section header line: the text between "[" and "]" (or the
// end of the line), trimmed.
std::optional<std::string_view> IniSectionName(std::string_view line);

struct IniEntry {
  std::string_view key;
  std::string_view value;
};

// A "key=value" line, both trimmed; comments and headers are none.
std::optional<IniEntry> IniEntryOf(std::string_view line);

// The value as read: without enclosing matching quotes, up to its first NUL.
std::string IniValueText(std::string_view value);
