// The announcement feed of any content, with any history and time: the
// chosen item is never one already shown, and it is the item a feed read
// without history chooses whenever that one has not been shown. (Fields are
// read only up to the history test, so an unusable field of an item already
// shown spoils the feed only when read without history.) Feed times
// read back from their own text, and a history written by the rules keeps
// its form and the id appended to it.
#include <cstdio>
#include <string>

#include "popup/PopupFeed.h"
#include "popup/PopupHistory.h"
#include "tests/fuzz/FuzzFields.h"
#include "tests/fuzz/Require.h"

namespace {

constexpr TLocalDateTime kDefaultNow{2024, 5, 17, 12, 30, 0};

std::string FeedText(const TLocalDateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  return text;
}

TLocalDateTime CheckedNow(std::string_view text) {
  const auto now = ParseFeedDateTime(text);
  if (!now) {
    return kDefaultNow;
  }
  Require(now->Month >= 1 && now->Month <= 12 && now->Day >= 1 && now->Day <= 31 &&
          now->Hour <= 23 && now->Minute <= 59 && now->Second <= 59);
  Require(ParseFeedDateTime(FeedText(*now)) == now);
  return *now;
}

// Ids, each with an optional "-" and followed by ",", as the rules write them.
bool IsWrittenHistory(std::string_view history) {
  while (!history.empty()) {
    const std::size_t comma = history.find(',');
    if (comma == std::string_view::npos) {
      return false;
    }
    std::string_view id = history.substr(0, comma);
    if (id.starts_with('-')) {
      id.remove_prefix(1);
    }
    if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    history.remove_prefix(comma + 1);
  }
  return true;
}

void CheckChoice(std::string_view body, const TLocalDateTime& now, std::string_view history) {
  const auto chosen = ParsePopupFeed(body, now, history);
  const auto withoutHistory = ParsePopupFeed(body, now, "");
  if (chosen) {
    Require(!IsPopupInHistory(history, chosen->PopupId));
  }
  if (withoutHistory && !IsPopupInHistory(history, withoutHistory->PopupId)) {
    Require(chosen == withoutHistory);
  }
}

void CheckHistoryAppend(std::string_view history, std::int32_t id) {
  if (!IsWrittenHistory(history)) {
    return;
  }
  const std::string appended = AppendToPopupHistory(history, id);
  Require(IsWrittenHistory(appended));
  Require(IsPopupInHistory(appended, id));
  Require(appended.size() <= std::max<std::size_t>(history.size(), 250) + 12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = SplitFields(data, size, 3);
  const std::string_view history = fields[0];
  const TLocalDateTime now = CheckedNow(fields[1]);
  CheckChoice(fields[2], now, history);
  CheckHistoryAppend(history, static_cast<std::int32_t>(size * 7919 - 1000000));
  return 0;
}
