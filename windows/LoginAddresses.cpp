/*
 * Joins fixed paths to the settings on every call; each path brings its own leading slash.
 */
#include "windows/LoginAddresses.h"

#include "core/uPublicConfig.h"
#include "windows/WebAddress.h"

std::string PlayUrlMark() {
  return SiteBase + "/play_games/launcher/server/wg/";
}

bool IsPlayUrl(const std::string& url) {
  // The mark may stand anywhere, even in a query, so the address form is tested separately.
  return url.find(PlayUrlMark()) != std::string::npos && IsWebAddress(url);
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
