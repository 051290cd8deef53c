#pragma once

#include <span>
#include <string_view>

// One embedded file; the table is generated at build time from assets/design.
struct DesignDataEntry {
  std::string_view name;
  std::span<const unsigned char> bytes;
};

std::span<const DesignDataEntry> DesignDataTable();
