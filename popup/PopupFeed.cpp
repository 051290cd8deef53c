/*
 * Turns the text of an XML feed into the one announcement to show, or into nothing. ParsePopupFeed
 * loads the document, finds its list and hands it to SelectItem, which takes the items in order
 * and returns the first one that is neither in the history nor outside its time bounds. The field
 * readers all go through FieldText; the exception it throws on unusable content passes up through
 * them and ends the selection in ParsePopupFeed. Dates are read by cutting numbers and separators
 * off the front of a view, one after the other.
 */
#include "popup/PopupFeed.h"

#include <pugixml.hpp>

#include <charconv>
#include <ctime>

#include "core/IntegerText.h"
#include "platform/Debug.h"
#include "popup/PopupHistory.h"

namespace {

// Dates alone ("yyyy-MM-dd") and shorter texts set no bound.
constexpr std::size_t kDateOnlyLength = 10;

// A field whose content is neither nothing nor one text node.
struct EUnusableFeed {};

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  // A character other than a blank exists here, so the last position is found too: " a b " gives
  // first 1 and last 3, hence 3 characters from position 1.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A missing field reads as the empty text.
std::string_view FieldText(const pugi::xml_node& item, const char* name) {
  const pugi::xml_node field = item.child(name);
  const pugi::xml_node content = field.first_child();
  // pugixml answers lookups on a null node with null nodes, so a missing field and an empty one
  // both end here.
  if (!content) {
    return {};
  }
  const bool isText = content.type() == pugi::node_pcdata || content.type() == pugi::node_cdata;
  if (!isText || content.next_sibling()) {
    throw EUnusableFeed{};
  }
  // The view points into the loaded document and is valid only while that lives; SelectItem copies
  // the url into a string.
  return TrimBlanks(content.value());
}

std::int32_t FieldInteger(const pugi::xml_node& item, const char* name, std::int32_t fallback) {
  return ParseDecimal(FieldText(item, name)).value_or(fallback);
}

std::optional<TLocalDateTime> FieldBound(const pugi::xml_node& item, const char* name) {
  const std::string_view text = FieldText(item, name);
  if (text.size() <= kDateOnlyLength) {
    return std::nullopt;
  }
  // A longer text that is no valid date also gives no value, so the item stays unbounded on that
  // side.
  return ParseFeedDateTime(text);
}

bool IsDue(const pugi::xml_node& item, const TLocalDateTime& now) {
  const std::optional<TLocalDateTime> start = FieldBound(item, "starttime");
  // Both bounds are inclusive: an item is due in the very second of its start and of its end. The
  // end is not read when the start still lies ahead.
  if (start && *start > now) {
    return false;
  }
  const std::optional<TLocalDateTime> end = FieldBound(item, "endtime");
  return !(end && *end < now);
}

std::optional<TPopupData> SelectItem(const pugi::xml_node& list, const TLocalDateTime& now,
                                     std::string_view history) {
  for (const pugi::xml_node& item : list.children()) {
    if (!item.first_child()) {
      continue;
    }
    TPopupData data;
    data.PopupUrl = FieldText(item, "url");
    // A missing id becomes 0 and is looked up in the history like any other id.
    data.PopupId = FieldInteger(item, "id", 0);
    // The history is asked first, so the time fields of an item already shown are not read and
    // cannot end the selection. Its url and id have been read by then and can.
    if (IsPopupInHistory(history, data.PopupId) || !IsDue(item, now)) {
      continue;
    }
    // Without a delay the window's default applies (-1), not 0, which would keep the window open.
    data.PopupDelay = FieldInteger(item, "delay", -1);
    data.PopupWidth = FieldInteger(item, "width", 0);
    data.PopupHeight = FieldInteger(item, "height", 0);
    return data;
  }
  return std::nullopt;
}

// Reads 1 to maxDigits decimal digits.
bool ReadNumber(std::string_view& text, std::size_t maxDigits, int& value) {
  std::size_t digits = 0;
  while (digits < text.size() && digits < maxDigits && text[digits] >= '0' && text[digits] <= '9') {
    ++digits;
  }
  if (digits == 0) {
    return false;
  }
  // The callers ask for at most 4 digits, so the value fits an int and the conversion cannot fail.
  // Digits beyond the limit stay in the text: "123" read with a limit of 2 gives 12 and leaves
  // "3", on which the next separator fails.
  std::from_chars(text.data(), text.data() + digits, value);
  text.remove_prefix(digits);
  return true;
}

bool ReadSeparator(std::string_view& text, char separator) {
  if (text.empty() || text.front() != separator) {
    return false;
  }
  text.remove_prefix(1);
  return true;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table; IsValid checks that before it calls this.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const TLocalDateTime& t) {
  return t.Year >= 1 && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 &&
         t.Day <= DaysInMonth(t.Year, t.Month) && t.Hour <= 23 && t.Minute <= 59 && t.Second <= 59;
}

}  // namespace

TLocalDateTime TLocalDateTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<TLocalDateTime> ParseFeedDateTime(std::string_view text) {
  TLocalDateTime t;
  // Each step removes what it has read, so the order of the calls is the format, and the first
  // failure skips the rest. Fields may be shorter than their limit: "2024-3-7 9:05:00" is read as
  // well.
  const bool read =
      ReadNumber(text, 4, t.Year) && ReadSeparator(text, '-') && ReadNumber(text, 2, t.Month) &&
      ReadSeparator(text, '-') && ReadNumber(text, 2, t.Day) && ReadSeparator(text, ' ') &&
      ReadNumber(text, 2, t.Hour) && ReadSeparator(text, ':') && ReadNumber(text, 2, t.Minute) &&
      ReadSeparator(text, ':') && ReadNumber(text, 2, t.Second);
  // Text left over after the seconds makes the whole date invalid.
  if (!read || !text.empty() || !IsValid(t)) {
    return std::nullopt;
  }
  return t;
}

std::optional<TPopupData> ParsePopupFeed(std::string_view body, const TLocalDateTime& now,
                                         std::string_view history) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    dbgln_if(DebugArea::Popup, "the feed is no XML: ", parsed.description(), " at byte ",
             parsed.offset);
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  if (!root.first_child()) {
    dbgln_if(DebugArea::Popup, "the feed is empty");
    return std::nullopt;
  }
  const pugi::xml_node list = root.child("list");
  if (!list.first_child()) {
    dbgln_if(DebugArea::Popup, "the feed has no announcement list");
    return std::nullopt;
  }
  try {
    return SelectItem(list, now, history);
  } catch (const EUnusableFeed&) {
    dbgln_if(DebugArea::Popup, "the feed has a field that is not one text");
    return std::nullopt;
  }
}
