/*
 * Cuts a fuzz input into views of the caller's bytes without copying, so the fields are valid only
 * while data is.
 */
#include "tests/fuzz/FuzzFields.h"

std::vector<std::string_view> SplitFields(const std::uint8_t* data, std::size_t size,
                                          std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t lineBreak = rest.find('\n');
    // Without a line break, npos takes everything left.
    fields.push_back(rest.substr(0, lineBreak));
    rest = lineBreak == std::string_view::npos ? std::string_view() : rest.substr(lineBreak + 1);
  }
  fields.push_back(rest);
  return fields;
}
