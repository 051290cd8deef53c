#pragma once

#include <span>
#include <string_view>

// The windows' pictures (design data), embedded in the executable. A picture is named by its
// path under assets/design, e.g. "login/min.jpg"; the names below are all there are.
// Returns the file's bytes, or an empty span for an unknown name.
std::span<const unsigned char> DesignData(std::string_view name);

// The same picture at twice the resolution ("login/min@2x.jpg" for "login/min.jpg"), by the
// picture's own name; an empty span for an unknown name.
std::span<const unsigned char> DesignData2x(std::string_view name);

namespace design {

// Login window buttons: normal JPEG pictures and the links' hover pictures.
inline constexpr std::string_view kLoginMin = "login/min.jpg";
inline constexpr std::string_view kLoginClose = "login/close.jpg";
inline constexpr std::string_view kLoginHome = "login/home.jpg";
inline constexpr std::string_view kLoginHomeOver = "login/home_over.png";
inline constexpr std::string_view kLoginPay = "login/pay.jpg";
inline constexpr std::string_view kLoginPayOver = "login/pay_over.png";
inline constexpr std::string_view kLoginForum = "login/forum.jpg";
inline constexpr std::string_view kLoginForumOver = "login/forum_over.png";
inline constexpr std::string_view kLoginService = "login/service.jpg";
inline constexpr std::string_view kLoginServiceOver = "login/service_over.jpg";

// Game window: title bar (1500 x 50), footer (712 x 11), logo (24 x 24).
inline constexpr std::string_view kMainTitle = "main/title.jpg";
inline constexpr std::string_view kMainFoot = "main/foot.png";
inline constexpr std::string_view kMainLogo = "main/logo.png";

// Game window buttons by state.
inline constexpr std::string_view kMainSetting = "main/setting.jpg";
inline constexpr std::string_view kMainSettingOver = "main/setting_over.jpg";
inline constexpr std::string_view kMainBossKey = "main/bosskey.jpg";
inline constexpr std::string_view kMainBossKeyOver = "main/bosskey_over.jpg";
inline constexpr std::string_view kMainBossKeyDown = "main/bosskey_down.jpg";
inline constexpr std::string_view kMainMin = "main/min.jpg";
inline constexpr std::string_view kMainMinOver = "main/min_over.jpg";
inline constexpr std::string_view kMainMinDown = "main/min_down.jpg";
inline constexpr std::string_view kMainMax = "main/max.jpg";
inline constexpr std::string_view kMainMaxOver = "main/max_over.jpg";
inline constexpr std::string_view kMainMaxDown = "main/max_down.jpg";
inline constexpr std::string_view kMainMaxCheck = "main/max_check.jpg";
inline constexpr std::string_view kMainMaxCheckOver = "main/max_check_over.jpg";
inline constexpr std::string_view kMainMaxCheckDown = "main/max_check_down.jpg";
inline constexpr std::string_view kMainClose = "main/close.jpg";
inline constexpr std::string_view kMainCloseOver = "main/close_over.jpg";
inline constexpr std::string_view kMainCloseDown = "main/close_down.jpg";

// The application icon, for windows and the notification area.
inline constexpr std::string_view kAppIcon256 = "icon/app256.png";
inline constexpr std::string_view kAppIcon48 = "icon/app48.png";
inline constexpr std::string_view kAppIcon16 = "icon/app16.png";

// The announcement window's background (258 x 160).
inline constexpr std::string_view kPopupBack = "popup/back.jpg";

}  // namespace design
