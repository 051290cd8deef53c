#include "assets/DesignData.h"

#include "assets/DesignDataTable.h"

#include <algorithm>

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
