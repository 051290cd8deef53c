#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The announcements already shown: the decimal ids in lander.ini [History]
// PopupList, each followed by ",", oldest first.
inline constexpr std::string_view PopupHistorySection = "History";
inline constexpr std::string_view PopupHistoryKey = "PopupList";

// The list as the launcher reads it: at most 259 characters, "" when the file
// or key is missing.
std::string ReadPopupHistory(const std::string& iniFileName);

// Whether `id` is one of the whole ids of `history`.
bool IsPopupInHistory(std::string_view history, std::int32_t id);

// `history` with `id` appended. A list that grows beyond 250 characters loses
// its first 100 and then whatever is left of the id they cut into, so that it
// starts with a whole id again.
std::string AppendToPopupHistory(std::string_view history, std::int32_t id);
