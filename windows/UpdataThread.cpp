#include "windows/UpdataThread.h"

#include <cstdio>
#include <filesystem>

#include "core/IniFile.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/FileBytes.h"
#include "platform/ProcessStart.h"
#include "platform/Utf8Path.h"
#include "windows/InstallerSignature.h"
#include "windows/StaleDownloads.h"

namespace {

constexpr std::size_t kVersionFileLimit = 1024 * 1024;

bool IsNewerThanBuildAndRecord(const std::string& version) {
  const int newVersion = VersionNumber(version);
  const int lastVersion = VersionNumber(ReadLastUpgradeVersion());
  return lastVersion < newVersion && newVersion > ClientVersion;
}

bool IsUpdateWanted(const std::string& currentVersion, const std::string& upgradeRange) {
  return IsNewerThanBuildAndRecord(currentVersion) && IsVersionInUpgradeRange(upgradeRange);
}

void MakeExecutable(const std::string& path) {
  std::error_code error;
  std::filesystem::permissions(PathFromUtf8(path), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add, error);
  if (error) {
    dbgln_if(DebugArea::Update, "cannot make the installer executable: ", error.message());
  }
}

}  // namespace

TUpdateSettings TUpdateSettings::FromLauncher() {
  return {VersionCheck, VersionDownLoad, UpdatePublicKey, ::ExecutablePath(), {}};
}

TUpdataThread::TUpdataThread(IUpdateWindows& windows, TUpdateSettings settings)
    : FWindows(windows), FSettings(std::move(settings)) {
  // A failure shows as a failed version check.
  HttpClientStartUp();
}

void TUpdataThread::Execute() {
  RemoveStaleDownloads(PathFromUtf8(FSettings.ExecutablePath).parent_path(), InstallerFileName(),
                       std::filesystem::file_time_type::clock::now() - kStaleDownloadAge);
  const std::optional<TOffer> offer = FetchOffer();
  if (!offer || !IsUpdateWanted(offer->CurrentVersion, offer->UpgradeRange)) {
    return;
  }
  // No installer could ever be started: offering it would only cost the
  // player a download and an error at every start.
  if (FSettings.PublicKey.empty()) {
    std::fprintf(stderr,
                 "wgqb: version %s is not offered: UpdatePublicKey is not set in lander.ini\n",
                 offer->CurrentVersion.c_str());
    return;
  }
  FMsg = "檢測到最新版本" + offer->CurrentVersion + "，確認更新！";
  Synchronize([this] { ShowMsg(); });
  Synchronize([this] {
    FWindows.HideLauncher();
    FWindows.ShowProgress([cancelled = FCancelled] { *cancelled = true; });
  });

  const TDownload download = DownloadInstaller(*offer);
  Synchronize([this] { FWindows.CloseProgress(); });
  if (download == TDownload::Cancelled) {
    Synchronize([this] { FWindows.ShowLauncher(); });
    return;
  }
  if (download == TDownload::Failed) {
    FMsg = "網絡出錯";
    Synchronize([this] { ShowMsg(); });
    // Hidden windows and no way back to them would leave a launcher nobody can reach.
    Synchronize([this] { FWindows.ShowLauncher(); });
    return;
  }
  // Whether the installer really started is not examined: it takes over from here.
  if (!StartUpdateInstaller(PathFromUtf8(InstallerPath()))) {
    dbgln_if(DebugArea::Update, "the installer could not be started");
  }
  TIniFile(IniFilePath(true))
      .WriteString("Common", "LastTimeUpGradeVersion", offer->CurrentVersion);
  Synchronize([this] { FWindows.CloseApp(); });
}

// The version file goes through a copy beside the executable, which is
// removed again whether or not it could be read. The copy is written to a
// new file and renamed into place, so a link left at its name is replaced,
// never followed.
std::optional<TUpdataThread::TOffer> TUpdataThread::FetchOffer() const {
  const std::optional<std::string> body =
      HttpGetToMemory(FSettings.VersionUrl, kVersionFileLimit, FSettings.Limits);
  if (!body) {
    dbgln_if(DebugArea::Update, "version check of ", UrlForLog(FSettings.VersionUrl), " failed");
    return std::nullopt;
  }
  const std::string copyPath = FSettings.ExecutablePath + ".ini";
  const bool saved = ReplaceFileAtomically(copyPath, *body);
  const TIniFile copy(copyPath);
  std::optional<TOffer> offer;
  if (saved) {
    offer = TOffer{copy.ReadString("version", "currentversion", ""),
                   copy.ReadString("version", "upgraderange", ""),
                   copy.ReadString("version", "signature", "")};
  } else {
    dbgln_if(DebugArea::Update, "cannot save the version file as ", copyPath);
  }
  std::error_code ignored;
  std::filesystem::remove(PathFromUtf8(copyPath), ignored);
  return offer;
}

std::string TUpdataThread::InstallerPath() const {
  return Utf8FromPath(
      PathFromUtf8(FSettings.ExecutablePath).replace_filename(PathFromUtf8(InstallerFileName())));
}

// Only an installer signed with the configured key is kept; any other is
// removed and counts as a failed download. A download cancelled as it
// completes leaves no installer either.
TUpdataThread::TDownload TUpdataThread::DownloadInstaller(const TOffer& offer) const {
  const std::string installer = InstallerPath();
  TProgressPacer pacer;
  THttpLimits limits = FSettings.Limits;
  limits.MaxBodyBytes = FSettings.MaxInstallerBytes;
  const bool received = HttpGetToFile(FSettings.InstallerUrl, PathFromUtf8(installer), limits,
                                      [&](std::uint64_t bytes, std::uint64_t total) {
                                        return ReportProgress(pacer, bytes, total);
                                      });
  std::error_code ignored;
  if (*FCancelled) {
    if (received) {
      std::filesystem::remove(PathFromUtf8(installer), ignored);
    }
    return TDownload::Cancelled;
  }
  if (!received) {
    dbgln_if(DebugArea::Update, "installer download from ", UrlForLog(FSettings.InstallerUrl),
             " failed");
    return TDownload::Failed;
  }
  // The signature holds only for the version it was made for, so a genuine
  // installer offered under another number fails here. The record is read
  // again: another launcher may have updated meanwhile.
  if (!IsInstallerSignatureValid(PathFromUtf8(installer), offer.CurrentVersion, offer.Signature,
                                 FSettings.PublicKey) ||
      !IsNewerThanBuildAndRecord(offer.CurrentVersion)) {
    dbgln_if(DebugArea::Update, "installer offered as version ", offer.CurrentVersion,
             " is not signed as that version with UpdatePublicKey, or no longer newer: removed");
    std::filesystem::remove(PathFromUtf8(installer), ignored);
    return TDownload::Failed;
  }
  MakeExecutable(installer);
  return TDownload::Done;
}

// Runs on this thread for every report of the transfer; the window gets a
// few a second, queued, so the transfer never waits for the GUI thread.
// Returns whether the transfer goes on: not once the player cancelled, nor
// past the size the server declared.
bool TUpdataThread::ReportProgress(TProgressPacer& pacer, std::uint64_t received,
                                   std::uint64_t total) const {
  if (total != 0 && received > total) {
    return false;
  }
  if (const auto progress = pacer.Take(received, total, TProgressPacer::TClock::now())) {
    Queue([&windows = FWindows, progress = *progress] { windows.UpdateProgress(progress); });
  }
  return !*FCancelled;
}

void TUpdataThread::ShowMsg() {
  Application().MessageBox(FMsg, Application().Title());
}
