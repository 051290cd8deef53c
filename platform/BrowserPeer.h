#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Types.h"

// What the portable browser control asks of a web engine, and what the engine
// reports back. A backend's native-child factory also implements
// IBrowserFactory when it has a web engine.
//
// The rules between the two, all on the GUI thread:
// - A view may take its time to come into being (an engine that makes its view
//   asynchronously): until Ready() is true it reports nothing but PeerReady,
//   answers Busy() with false and LocationURL() with "", and the control calls
//   none of its operations. A backend may wait for the view's first placement
//   on a window before it starts to make it.
// - The control never calls an operation of the view from inside one of the
//   view's reports: it holds every call made during a report, or before the
//   view is ready, and makes them in order once the outermost report has
//   returned and the view is ready. Busy(), LocationURL() and
//   TranslateAccelerator() are answered at once, inside a report too.

// The host flags of a browser control.
struct TUserInterfaceOptions {
  bool DisableTextSelect = false;
  bool DisableHelpMenu = false;
  bool DontUse3DBorders = false;
  bool DontUseScrollBars = false;
  bool EnablesFormsAutoComplete = false;
  bool EnableThemes = false;
};

// Which of the page's context menus are disabled.
struct TDisabledPopupMenus {
  bool rcmAll = false;
};

struct TBrowserSettings {
  // Hides script error dialogs.
  bool Silent = false;
  TUserInterfaceOptions UserInterfaceOptions;
  TDisabledPopupMenus DisabledPopupMenus;
  // Letters whose Ctrl shortcut does nothing ("N": Ctrl+N opens no window).
  std::string DisableCtrlShortcuts;
  // The page draws new frames all the time (a game): it is rendered for its frame rate rather
  // than for the least memory.
  bool Animated = false;
};

// The three kinds of browser of the launcher. Every one has no context menu
// and no Ctrl+N.
inline TBrowserSettings LoginBrowserSettings() {
  return {.Silent = true,
          .UserInterfaceOptions = {.DisableTextSelect = true,
                                   .DisableHelpMenu = true,
                                   .DontUse3DBorders = true,
                                   .DontUseScrollBars = true,
                                   .EnablesFormsAutoComplete = true,
                                   .EnableThemes = true},
          .DisabledPopupMenus = {.rcmAll = true},
          .DisableCtrlShortcuts = "N"};
}

inline TBrowserSettings GameBrowserSettings() {
  return {.Silent = true,
          .UserInterfaceOptions = {.DontUseScrollBars = true,
                                   .EnablesFormsAutoComplete = true,
                                   .EnableThemes = true},
          .DisabledPopupMenus = {.rcmAll = true},
          .DisableCtrlShortcuts = "N",
          .Animated = true};
}

inline TBrowserSettings AnnouncementBrowserSettings() {
  TBrowserSettings settings = LoginBrowserSettings();
  settings.Silent = false;
  return settings;
}

// HRESULT values of the browser's events.
namespace HResult {
constexpr std::int32_t Ok = 0;
constexpr std::int32_t False = 1;
}  // namespace HResult

// Status codes of a navigation error that has no HTTP status.
namespace NavigateStatus {
constexpr std::int32_t CannotConnect = static_cast<std::int32_t>(0x800C0004u);
constexpr std::int32_t DownloadFailure = static_cast<std::int32_t>(0x800C0008u);
constexpr std::int32_t ConnectionTimeout = static_cast<std::int32_t>(0x800C000Bu);
constexpr std::int32_t UnknownProtocol = static_cast<std::int32_t>(0x800C000Du);
}  // namespace NavigateStatus

// A message box that a page's script asks for (alert, confirm, prompt).
struct TPageMessage {
  std::string Text;
  std::string Caption;
  unsigned Type = 0;  // MsgBox flags: Ok for an alert, OkCancel for a confirm or prompt
};

// Something a page asks for that only the player may start: a new window or a download.
struct TPageRequest {
  std::string Url;
  // The address of the page that asks.
  std::string Context;
  // The player's click or key press that the request answers, as a number that grows with each
  // one in the view; 0 when no click or key press of the player started it.
  std::uint64_t Gesture = 0;
};

// Why the process that ran a view's page ended under it.
enum class TWebProcessEnd {
  Crashed,
  // Ended for the memory it took (the engine's limit or the system's out-of-memory killer).
  ExceededMemory,
  // Ended by the engine's host because it no longer answered.
  Unresponsive,
};

// The engine's reports, on the GUI thread.
class IBrowserPeerClient {
 public:
  virtual ~IBrowserPeerClient() = default;
  // The view that was not ready at its creation is now; reported once, never
  // from within CreateBrowserPeer.
  virtual void PeerReady() = 0;
  // Before every navigation of the page and of its frames, with the URL text
  // as the page wrote it; cancel stops it.
  virtual void PeerBeforeNavigate(const std::string& url, bool& cancel) = 0;
  virtual void PeerNavigateComplete(const std::string& url) = 0;
  // statusCode: the HTTP status (400 and above) or a NavigateStatus code.
  virtual void PeerNavigateError(const std::string& url, std::int32_t statusCode) = 0;
  virtual void PeerTitleChange(const std::string& text) = 0;
  // The page asks for a new window; not cancelled, it opens in a window of
  // its own that shares the session.
  virtual void PeerNewWindow(const TPageRequest& request, bool& cancel) = 0;
  // The page (or one of its frames) asks for a download. The engine never
  // writes it itself: true hands the address to the desktop's web browser.
  virtual bool PeerDownload(const TPageRequest& request) = 0;
  // The process that ran the page has ended (crashed, ended for its memory,
  // or for no longer answering): the view shows nothing until it is
  // navigated again, and it stays ready.
  virtual void PeerProcessGone(TWebProcessEnd reason) = 0;
  // A key message (Msg::KeyDown .. Msg::KeyLast) that the engine caught before
  // the application's key handling saw it: an engine that runs the page where
  // the application's windows do not get its keys hands each of them here.
  // Returns true when the application's key handling took it (handing it to
  // the page through TranslateAccelerator while this runs counts as taken);
  // false leaves it to the page.
  virtual bool PeerKey(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Returns HResult::Ok with result set (MsgBox::IdOk or IdCancel) to answer
  // the box without showing it; anything else lets the engine show it.
  virtual std::int32_t PeerShowMessage(const TPageMessage& message, int& result) = 0;
};

// One web view.
class IBrowserPeer : public INativeChildPeer {
 public:
  // True once the view takes calls; a view that is not at its creation
  // reports PeerReady when it becomes so.
  virtual bool Ready() const = 0;
  virtual void Navigate(const std::string& url) = 0;
  virtual void Refresh() = 0;
  virtual void Stop() = 0;
  virtual bool Busy() const = 0;
  virtual std::string LocationURL() const = 0;
  virtual void ApplySettings(const TBrowserSettings& settings) = 0;
  // The handle that key messages of the page are addressed to.
  virtual void SetTargetHandle(THandle handle) = 0;
  // Hands the key message being processed to the page before the
  // application's own key handling; true when the page took it.
  virtual bool TranslateAccelerator(const TMsg& msg) = 0;
};

// Kept virtual so one backend object can be the factory of several kinds.
class IBrowserFactory : public virtual INativeChildFactory {
 public:
  // The folder that keeps the session's cookies and caches; before the first view.
  virtual void SetDataFolder(const std::string& folder) = 0;
  virtual std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                          const TBrowserSettings& settings) = 0;
  // The windows of their own that pages opened and that are still open.
  virtual std::size_t PopupWindowCount() const = 0;
  // Starts removing the cache, cookies and history of the shared session and
  // returns. `finished` runs on the GUI thread once they are gone, never
  // before this returns; an engine that drops the work (the program ends
  // first) destroys it without running it.
  virtual void ClearWebsiteData(std::function<void()> finished) = 0;
};
