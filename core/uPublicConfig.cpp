#include "core/uPublicConfig.h"

#include "core/IniFile.h"
#include "core/IntegerText.h"
#include "core/TextEncoding.h"
#include "core/uPublicUnit.h"

namespace {

constexpr std::string_view kCommon = "Common";

struct LanderSettings {
  std::string siteBase;
  std::string downloadBase;
  std::string forumPageUrl;
  std::string landerExeName;
  std::string gameLoginUrl;
  std::string versionCheck;
  std::string versionDownLoad;
  int gameCloseStyle = 0;
  std::string refer;
  std::string uid;
  bool topMost = false;
  int autoRun = 0;
  std::string updatePublicKey;
  std::string popupFeedUrl;
};

// The references below stay bound to these members for the whole run, so a reload must assign into
// this object and not replace it.
LanderSettings settings;

// The origins are joined with paths that start with "/".
std::string WithoutTrailingSlashes(std::string origin) {
  while (!origin.empty() && origin.back() == '/') {
    origin.pop_back();
  }
  return origin;
}

}  // namespace

const std::string& SiteBase = settings.siteBase;
const std::string& DownloadBase = settings.downloadBase;
const std::string& ForumPageUrl = settings.forumPageUrl;
const std::string& LanderExeName = settings.landerExeName;
const std::string& GameLoginUrl = settings.gameLoginUrl;
const std::string& VersionCheck = settings.versionCheck;
const std::string& VersionDownLoad = settings.versionDownLoad;
const int& GameCloseStyle = settings.gameCloseStyle;
const std::string& Refer = settings.refer;
const std::string& UID = settings.uid;
const bool& TopMost = settings.topMost;
const int& AutoRun = settings.autoRun;
const std::string& UpdatePublicKey = settings.updatePublicKey;
const std::string& PopupFeedUrl = settings.popupFeedUrl;

std::string GamePlayUrl;

void LoadLanderConfig() {
  const TMemIniFile ini(IniFilePath(false));
  LanderSettings loaded;
  loaded.siteBase = WithoutTrailingSlashes(ini.ReadString(kCommon, "SiteBase", DefaultSiteBase));
  loaded.downloadBase =
      WithoutTrailingSlashes(ini.ReadString(kCommon, "DownloadBase", DefaultDownloadBase));
  loaded.forumPageUrl = ini.ReadString(kCommon, "ForumPageUrl", DefaultForumPageUrl);
  loaded.landerExeName = ini.ReadString(kCommon, "LanderExeName", "wgqb");
  loaded.gameLoginUrl = ini.ReadString(kCommon, "GameLoginUrl", loaded.siteBase + "/wg/launcher/") +
                        "&version=" + std::to_string(ClientVersion);
  loaded.versionCheck = ini.ReadString(kCommon, "VersionCheck",
                                       loaded.downloadBase + "/tolu9/tolu9wgqb/oversea/app.ini");
  loaded.versionDownLoad = ini.ReadString(
      kCommon, "VersionDownLoad", loaded.downloadBase + "/tolu9/tolu9wgqb/oversea/Setup_XLWG.exe");
  loaded.gameCloseStyle = ini.ReadInteger(kCommon, "GameCloseStyle", 0);
  loaded.refer = ini.ReadString(kCommon, "Refer", "client");
  loaded.uid = ini.ReadString(kCommon, "UID", "");
  loaded.topMost = ini.ReadBool(kCommon, "TopMost", false);
  loaded.autoRun = ini.ReadInteger(kCommon, "AutoRun", 0);
  loaded.updatePublicKey = ini.ReadString(kCommon, "UpdatePublicKey", "");
  loaded.popupFeedUrl = ini.ReadString(kCommon, "PopupFeedUrl", "");
  settings = std::move(loaded);
}

std::string ReadLastUpgradeVersion() {
  return TIniFile(IniFilePath(true)).ReadString(kCommon, "LastTimeUpGradeVersion", "0.0.0.0");
}

int VersionNumber(std::string_view versionText) {
  std::string digits;
  for (const char c : versionText) {
    if (c != '.') {
      digits += c;
    }
  }
  return ParseDecimal(digits).value_or(0);
}

bool IsVersionInUpgradeRange(const std::string& rangeList) {
  if (rangeList.empty()) {
    return true;
  }
  std::string_view read = rangeList;
  // A list that filled the reader's buffer may have been cut anywhere in its
  // last item ("10000-10010" into "1000"): that item is not used.
  if (Utf8ToUtf16Le(rangeList).size() / 2 >= IniBufferUnits - 1) {
    const std::size_t lastComma = read.rfind(',');
    if (lastComma == std::string_view::npos) {
      return false;
    }
    read = read.substr(0, lastComma);
  }
  const std::string list = std::string(read) + ",";
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = std::string_view(list).substr(start, comma - start);
    start = comma + 1;
    if (item.empty()) {
      return false;
    }
    const auto dash = item.find('-');
    if (dash == std::string_view::npos) {
      if (ParseDecimal(item).value_or(0) == ClientVersion) {
        return true;
      }
      continue;
    }
    const int low = ParseDecimal(item.substr(0, dash)).value_or(0);
    const int high = ParseDecimal(item.substr(dash + 1)).value_or(0);
    if (low <= ClientVersion && ClientVersion <= high) {
      return true;
    }
  }
  return false;
}
