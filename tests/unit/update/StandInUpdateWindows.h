#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "tests/support/headless/HeadlessApp.h"
#include "windows/UpdataThread.h"

// The launcher windows as the checker sees them. Every call is logged with the
// message boxes that came before it, so the log shows the order of everything
// the checker did on the GUI thread; progress reports are kept apart, since
// how many come depends on timing. The player may cancel the download once a
// report shows enough bytes.
class TStandInWindows : public IUpdateWindows {
 public:
  // Message boxes shown before it was made are not its own.
  explicit TStandInWindows(HeadlessBackend& backend)
      : FBackend(backend), FBoxesSeen(backend.MessageBoxes().size()) {}

  void HideLauncher() override { Log("HideLauncher"); }
  void ShowLauncher() override { Log("ShowLauncher"); }
  void CloseApp() override { Log("CloseApp"); }
  void ShowProgress(std::function<void()> cancel) override {
    Log("ShowProgress");
    FCancel = std::move(cancel);
  }
  void UpdateProgress(const TDownloadProgress& progress) override {
    if (!FCancel) {
      Log("UpdateProgress without a progress window");
      return;
    }
    if (!Application().OnGuiThread()) {
      Log("UpdateProgress (off the GUI thread)");
    }
    FProgress.push_back(progress);
    if (FCancelAtBytes && progress.Received >= *FCancelAtBytes) {
      FCancelAtBytes.reset();
      FCancelledAt = std::chrono::steady_clock::now();
      FCancel();
    }
  }
  void CloseProgress() override {
    Log("CloseProgress");
    FCancel = nullptr;
  }

  std::vector<std::string> Calls() {
    TakeMessageBoxes();
    return FCalls;
  }
  const std::vector<TDownloadProgress>& Progress() const { return FProgress; }
  void CancelOnceReceived(std::uint64_t bytes) { FCancelAtBytes = bytes; }
  std::optional<std::chrono::steady_clock::time_point> CancelledAt() const { return FCancelledAt; }

 private:
  void Log(const std::string& call) {
    TakeMessageBoxes();
    FCalls.push_back(Application().OnGuiThread() ? call : call + " (off the GUI thread)");
  }
  void TakeMessageBoxes() {
    const auto& boxes = FBackend.MessageBoxes();
    for (; FBoxesSeen < boxes.size(); ++FBoxesSeen) {
      const bool plain = boxes[FBoxesSeen].Caption == Application().Title() &&
                         boxes[FBoxesSeen].Flags == MsgBox::Ok;
      FCalls.push_back("box: " + boxes[FBoxesSeen].Text + (plain ? "" : " (not the plain box)"));
    }
  }

  HeadlessBackend& FBackend;
  std::vector<std::string> FCalls;
  std::size_t FBoxesSeen;
  std::function<void()> FCancel;
  std::vector<TDownloadProgress> FProgress;
  std::optional<std::uint64_t> FCancelAtBytes;
  std::optional<std::chrono::steady_clock::time_point> FCancelledAt;
};

// Runs a checker to its end while this thread serves as the GUI thread, and
// returns the calls it made.
inline std::vector<std::string> RunUpdateChecker(HeadlessApp& app, TStandInWindows& windows,
                                                 const TUpdateSettings& settings) {
  std::shared_ptr<TUpdataThread> checker = TThread::Create<TUpdataThread>(windows, settings).lock();
  while (!checker->Finished()) {
    app.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  app.Pump();
  checker->SetFreeOnTerminate(true);
  return windows.Calls();
}
