#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One announcement as the feed gives it.
struct TPopupData {
  std::string PopupUrl;
  std::int32_t PopupId = 0;
  // Auto-close time in milliseconds: 0 never, negative the window's default.
  std::int32_t PopupDelay = 0;
  // Passed on from the feed; the window keeps its own size.
  std::int32_t PopupWidth = 0;
  std::int32_t PopupHeight = 0;

  bool operator==(const TPopupData&) const = default;
};

// A wall-clock time of the local time zone, compared field by field.
struct TLocalDateTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;

  // clang-tidy 14 takes the defaulted comparison's zero for a null pointer.
  auto operator<=>(const TLocalDateTime&) const = default;  // NOLINT(modernize-use-nullptr)

  static TLocalDateTime Now();
};

// "yyyy-MM-dd hh:mm:ss" on the 24-hour clock; nothing when the text is no
// such date and time.
std::optional<TLocalDateTime> ParseFeedDateTime(std::string_view text);

// The first announcement of an XML feed that is due at `now` and whose id is
// not in `history` (the [History] PopupList text): the items are the child
// nodes of the document element's "list", in order. Nothing when the feed is
// malformed, holds no such item, or a field that is read has content other
// than one text node.
std::optional<TPopupData> ParsePopupFeed(std::string_view body, const TLocalDateTime& now,
                                         std::string_view history);
