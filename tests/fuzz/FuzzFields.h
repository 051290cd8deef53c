#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A fuzz input read as count fields: the first count - 1 end at a line break
// ("\n"), the last is the rest of the input. Missing fields are empty. Seeds
// stay readable text this way.
std::vector<std::string_view> SplitFields(const std::uint8_t* data, std::size_t size,
                                          std::size_t count);
