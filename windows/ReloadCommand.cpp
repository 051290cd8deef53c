/*
 * Cuts the fixed prefix off a reload command; a bare prefix yields an empty string, which differs
 * from the nullopt given for a refused address.
 */
#include "windows/ReloadCommand.h"

#include <string_view>

#include "platform/WebAddress.h"

namespace {

constexpr std::string_view kPrefix = "client://loadgame|";

}  // namespace

bool IsReloadCommand(const std::string& url) {
  return url.starts_with(kPrefix);
}

std::optional<std::string> ReloadTarget(const std::string& url) {
  if (!IsReloadCommand(url)) {
    return std::nullopt;
  }
  std::string target = url.substr(kPrefix.size());
  if (!target.empty() && !IsWebAddress(target)) {
    return std::nullopt;
  }
  return target;
}
