#pragma once

#include <string>

// The platform's web addresses that the login window watches and opens,
// derived from the SiteBase and ForumPageUrl settings.

// A navigation whose URL contains this text anywhere is a server's play URL.
std::string PlayUrlMark();
// Whether the URL is a server's play URL: it contains the mark and is an
// address on SiteBase's origin (scheme, host and port), since the mark names
// a page of the platform and the game window loads it itself.
bool IsPlayUrl(const std::string& url);
// The exact address of the page's logout link.
std::string LogoutUrl();
// Where the browser goes after a logout: the launcher page without the
// version suffix of GameLoginUrl.
std::string LauncherPageUrl();
std::string HomePageUrl();
std::string PayPageUrl();
std::string ServicePageUrl();
std::string BbsPageUrl();
