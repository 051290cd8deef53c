/*
 * Keeps the ids of shown announcements as one text, which is read from the ini file, searched and
 * extended. AppendToPopupHistory only returns the new text; storing it is up to the caller.
 */
#include "popup/PopupHistory.h"

#include "core/IniFile.h"

namespace {

// A private-profile buffer of 260 UTF-16 units.
constexpr std::size_t kHistoryBufferUnits = 260;
constexpr std::size_t kTrimThreshold = 250;
constexpr std::size_t kTrimBlock = 100;

}  // namespace

std::string ReadPopupHistory(const std::string& iniFileName) {
  return TIniFile(iniFileName)
      .ReadString(PopupHistorySection, PopupHistoryKey, "", kHistoryBufferUnits);
}

bool IsPopupInHistory(std::string_view history, std::int32_t id) {
  // The added commas let the first id match too, while 12 is not found in "112,".
  const std::string list = "," + std::string(history) + ",";
  return list.find("," + std::to_string(id) + ",") != std::string::npos;
}

std::string AppendToPopupHistory(std::string_view history, std::int32_t id) {
  std::string list = std::string(history) + std::to_string(id) + ",";
  if (list.size() <= kTrimThreshold) {
    return list;
  }
  // 252 characters become 152 here, before the cut id goes.
  list.erase(0, kTrimBlock);
  const std::size_t comma = list.find(',');
  if (comma != std::string::npos) {
    list.erase(0, comma + 1);
  }
  return list;
}
