#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Thread.h"
#include "platform/http/HttpClient.h"
#include "windows/DownloadProgress.h"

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
  // Shows the installer download's progress window; `cancel` runs when the
  // player cancels the download there.
  virtual void ShowProgress(std::function<void()> cancel) = 0;
  // Shows how far the download is; nothing while no progress window is open.
  virtual void UpdateProgress(const TDownloadProgress& progress) = 0;
  virtual void CloseProgress() = 0;

 protected:
  ~IUpdateWindows() = default;
};

// The most an installer download may bring, far above the real installer's
// size (under 2 MiB): a body that grows past it, or past the size the server
// declared, is broken off and fails like any failed download.
inline constexpr std::uint64_t kInstallerByteLimit = 64ull * 1024 * 1024;

// Where the update comes from and where it goes.
struct TUpdateSettings {
  std::string VersionUrl;
  std::string InstallerUrl;
  // Base64 Ed25519 key that installers must be signed with; without one no update is offered.
  std::string PublicKey;
  // The running launcher: the version file's temporary copy and the installer go beside it.
  std::string ExecutablePath;
  THttpLimits Limits;
  std::uint64_t MaxInstallerBytes = kInstallerByteLimit;

  // The launcher's own settings and executable.
  static TUpdateSettings FromLauncher();
};

// Once per start: fetches the version file and, when it offers a newer build
// that applies to this one, tells the player, downloads and checks the
// installer, starts it, records its version and closes the launcher. An
// installer runs only when its signature holds for the version offered, and
// that version is newer than this build and the record. While
// the installer downloads, a progress window shows; the player may cancel
// there, and the launcher comes back as if no update had been offered.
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

  enum class TDownload { Done, Failed, Cancelled };

  std::optional<TOffer> FetchOffer() const;
  std::filesystem::path InstallerPath() const;
  TDownload DownloadInstaller(const TOffer& offer) const;
  bool ReportProgress(TProgressPacer& pacer, std::uint64_t received, std::uint64_t total) const;
  void ShowMsg();

  IUpdateWindows& FWindows;
  TUpdateSettings FSettings;
  std::string FMsg;
  // Set on the GUI thread when the player cancels the download. Shared with
  // the progress window's cancel handler, which may outlive this thread.
  std::shared_ptr<std::atomic<bool>> FCancelled = std::make_shared<std::atomic<bool>>(false);
};
