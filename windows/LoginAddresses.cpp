#include "windows/LoginAddresses.h"

#include "core/AsciiCase.h"
#include "core/uPublicConfig.h"
#include "platform/WebAddress.h"

namespace {

// Scheme, host and port of SiteBase: everything before the path.
std::string_view SiteOrigin() {
  const std::string_view base = SiteBase;
  const std::size_t authority = base.find("://");
  if (authority == std::string_view::npos) {
    return base;
  }
  return base.substr(0, base.find_first_of("/?#", authority + 3));
}

// The origin ends where the address's path, query or fragment begins, so
// that neither a longer host nor user information before an "@" passes.
bool IsOnSiteOrigin(std::string_view url) {
  const std::string_view origin = SiteOrigin();
  if (origin.empty() || !StartsWithIgnoringAsciiCase(url, origin)) {
    return false;
  }
  return url.size() == origin.size() ||
         std::string_view("/?#").find(url[origin.size()]) != std::string_view::npos;
}

}  // namespace

std::string PlayUrlMark() {
  return SiteBase + "/play_games/launcher/server/wg/";
}

bool IsPlayUrl(const std::string& url) {
  return url.find(PlayUrlMark()) != std::string::npos && IsWebAddress(url) && IsOnSiteOrigin(url);
}

std::string LogoutUrl() {
  return SiteBase + "/login/logout/?forward=/wg/launcher/";
}

std::string LauncherPageUrl() {
  return SiteBase + "/wg/launcher/";
}

std::string HomePageUrl() {
  return SiteBase + "/wg/";
}

std::string PayPageUrl() {
  return SiteBase + "/pay_tw/";
}

std::string ServicePageUrl() {
  return SiteBase + "/service/";
}

std::string BbsPageUrl() {
  return ForumPageUrl;
}
