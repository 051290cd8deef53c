#pragma once

#include <string>
#include <string_view>

// The platform's pages that the launcher opens in the desktop's browser.
std::string HomePage();
std::string PayPage();
std::string ServicePage();
std::string ForumPage(std::string_view boardId);

// A short page that explains why a request was refused, with a way back.
std::string NoticePage(std::string_view title, std::string_view message);
