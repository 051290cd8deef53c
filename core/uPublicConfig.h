#pragma once

#include <string>
#include <string_view>

// The launcher's build number: appended to the login URL and compared by the
// update checker.
inline constexpr int ClientVersion = 1000;

// Built-in web origins, used when lander.ini does not name others.
inline constexpr std::string_view DefaultSiteBase = "https://www.tolu9.com";
inline constexpr std::string_view DefaultDownloadBase = "https://download.tolu9.com";
inline constexpr std::string_view DefaultForumPageUrl =
    "https://forum.tolu9.com/forumdisplay.php?fid=96";

// The lander.ini [Common] settings, filled by LoadLanderConfig and read-only
// everywhere else. Each is named after its key; GameLoginUrl carries the
// "&version=" suffix.
extern const std::string& SiteBase;
extern const std::string& DownloadBase;
extern const std::string& ForumPageUrl;
extern const std::string& LanderExeName;
extern const std::string& GameLoginUrl;
extern const std::string& VersionCheck;
extern const std::string& VersionDownLoad;
extern const int& GameCloseStyle;
extern const std::string& Refer;
extern const std::string& UID;
extern const bool& TopMost;
extern const int& AutoRun;
// The base64 Ed25519 public key that downloaded installers must be signed
// with; empty when none is configured.
extern const std::string& UpdatePublicKey;
// The announcement feed; empty when the launcher shows no announcements.
extern const std::string& PopupFeedUrl;

// The server play URL that the login window captured; the game page loads it.
extern std::string GamePlayUrl;

// Reads lander.ini (creating the data folder) into the settings above. The
// program runs it first of all, before the application object exists.
void LoadLanderConfig();

// UpGrade.ini [Common] LastTimeUpGradeVersion, "0.0.0.0" when absent; read
// anew on every call.
std::string ReadLastUpgradeVersion();

// The number of a version text: every "." deleted and the rest read as a
// decimal integer; 0 when it is none ("1.0.0.5" is 1005).
int VersionNumber(std::string_view versionText);

// Whether ClientVersion is in a list such as "900-999,1000,1005-1010". An
// empty list holds every build; an empty item ends the list. A list as long as
// an ini value can be read (IniBufferUnits - 1 UTF-16 units) may have been cut:
// its last item counts for nothing.
bool IsVersionInUpgradeRange(const std::string& rangeList);
