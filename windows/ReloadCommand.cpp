#include "windows/ReloadCommand.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kPrefix = "client://loadgame|";

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool IsWebAddress(std::string_view url) {
  return url.empty() || StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace

bool IsReloadCommand(const std::string& url) {
  return url.starts_with(kPrefix);
}

std::optional<std::string> ReloadTarget(const std::string& url) {
  if (!IsReloadCommand(url)) {
    return std::nullopt;
  }
  std::string target = url.substr(kPrefix.size());
  if (!IsWebAddress(target)) {
    return std::nullopt;
  }
  return target;
}
