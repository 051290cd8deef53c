/*
 * Finds embedded pictures by exact, case-sensitive name with a linear search of the generated
 * table. The double-resolution lookup only rewrites the name and then uses the same search.
 */
#include "assets/DesignData.h"

#include "assets/DesignDataTable.h"

#include <algorithm>
#include <string>

std::span<const unsigned char> DesignData(std::string_view name) {
  const auto& table = DesignDataTable();
  const auto found = std::find_if(table.begin(), table.end(), [name](const DesignDataEntry& entry) {
    return entry.name == name;
  });
  if (found == table.end()) {
    return {};
  }
  return found->bytes;
}

std::span<const unsigned char> DesignData2x(std::string_view name) {
  // The last dot splits the name, so earlier dots stay in front of "@2x".
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    return {};
  }
  const std::string doubled =
      std::string(name.substr(0, dot)).append("@2x").append(name.substr(dot));
  return DesignData(doubled);
}
