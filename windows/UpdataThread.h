#pragma once

#include <optional>
#include <string>

#include "platform/Thread.h"
#include "platform/http/HttpClient.h"

// The launcher windows as the update checker needs them; the login window
// implements this. Every call arrives on the GUI thread.
class IUpdateWindows {
 public:
  // Hides the login window, then the back window.
  virtual void HideLauncher() = 0;
  // Shows again what HideLauncher hid, unless someone has shown it since.
  virtual void ShowLauncher() = 0;
  // Closes the login window, which ends the application.
  virtual void CloseApp() = 0;

 protected:
  ~IUpdateWindows() = default;
};

// Where the update comes from and where it goes.
struct TUpdateSettings {
  std::string VersionUrl;
  std::string InstallerUrl;
  // Base64 Ed25519 key that installers must be signed with; without one no update is offered.
  std::string PublicKey;
  // The running launcher: the version file's temporary copy and the installer go beside it.
  std::string ExecutablePath;
  THttpLimits Limits;

  // The launcher's own settings and executable.
  static TUpdateSettings FromLauncher();
};

// Once per start: fetches the version file and, when it offers a newer build
// that applies to this one, tells the player, downloads and checks the
// installer, starts it, records its version and closes the launcher.
class TUpdataThread : public TThread {
 public:
  explicit TUpdataThread(IUpdateWindows& windows,
                         TUpdateSettings settings = TUpdateSettings::FromLauncher());

 protected:
  void Execute() override;

 private:
  struct TOffer {
    std::string CurrentVersion;
    std::string UpgradeRange;
    std::string Signature;
  };

  std::optional<TOffer> FetchOffer() const;
  std::string InstallerPath() const;
  bool DownloadInstaller(const TOffer& offer) const;
  void ShowMsg();

  IUpdateWindows& FWindows;
  TUpdateSettings FSettings;
  std::string FMsg;
};
