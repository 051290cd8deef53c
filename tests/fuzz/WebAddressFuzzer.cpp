// The launcher's settings from a lander.ini of any content, and any page
// address against the play-URL and reload-command rules: origins lose their
// trailing "/", the login URL keeps its version suffix, every value is
// well-formed text within the private-profile buffer; a play URL and a
// reload target are always web addresses, and a reload target is exactly
// the text after the command's prefix.
#include <glib.h>

#include <string>

#include "core/TextEncoding.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/WebAddress.h"
#include "tests/fuzz/FuzzFields.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"
#include "windows/LoginAddresses.h"
#include "windows/ReloadCommand.h"

namespace {

constexpr std::string_view kReloadPrefix = "client://loadgame|";

bool IsReadValue(const std::string& value) {
  return g_utf8_validate_len(value.data(), value.size(), nullptr) &&
         Utf8ToUtf16Le(value).size() / 2 <= 2047;
}

void CheckSettings() {
  for (const std::string* value : {&SiteBase, &DownloadBase, &ForumPageUrl, &LanderExeName, &Refer,
                                   &UID, &UpdatePublicKey, &PopupFeedUrl}) {
    Require(IsReadValue(*value));
  }
  Require(!SiteBase.ends_with('/') && !DownloadBase.ends_with('/'));
  Require(GameLoginUrl.ends_with("&version=" + std::to_string(ClientVersion)));
}

bool StartsWithWebScheme(std::string_view url) {
  std::string start(url.substr(0, 8));
  for (char& c : start) {
    c = static_cast<char>(g_ascii_tolower(c));
  }
  return start.starts_with("http://") || start.starts_with("https://");
}

void CheckAddress(const std::string& url) {
  Require(IsWebAddress(url) == StartsWithWebScheme(url));
  if (IsPlayUrl(url)) {
    Require(IsWebAddress(url) && url.find(PlayUrlMark()) != std::string::npos);
  }
  const auto target = ReloadTarget(url);
  Require(target.has_value() == (url.starts_with(kReloadPrefix) &&
                                 (url.size() == kReloadPrefix.size() ||
                                  StartsWithWebScheme(url.substr(kReloadPrefix.size())))));
  if (target) {
    Require(std::string(kReloadPrefix) + *target == url);
  }
}

const TestHome home;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = SplitFields(data, size, 2);
  WriteFile(IniFilePath(false), std::string(fields[1]));
  LoadLanderConfig();
  CheckSettings();
  CheckAddress(std::string(fields[0]));
  return 0;
}
