/*
 * Runs the Win32 backend against the real desktop: windows, timers, message boxes, menus and the
 * tray icon are created for real and checked through the system's own calls. A recording form
 * stands behind each window peer and keeps what the peer reports, while posted messages or
 * simulated input play the user. Most effects arrive only while messages are pumped, so the tests
 * wait in RunUntil, which runs the loop until a condition holds. Message boxes, menus and window
 * moves run loops of their own, and there a timer started beforehand carries the test on.
 */
#include "platform/win32/WinApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/Messages.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32TrayIcon.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

// A form that records what its window reports and fills its client area
// with one colour.
class TRecordingForm : public IWindowPeerClient {
 public:
  struct Mouse {
    std::string What;
    TMouseButton Button = TMouseButton::Left;
    TPoint Client;
    bool ShiftHeld = false;
  };

  TColor Fill = clRed;
  // Paints the right half of the client area in this colour when set.
  std::optional<TColor> RightHalf;
  // Called on every press, as a form that starts a drag would.
  std::function<void()> OnPress;
  // Presses, releases and double clicks in order of arrival; moves and leaves are not recorded.
  std::vector<Mouse> Mice;
  std::vector<unsigned> Keys;
  // The answer PeerKey gives for each key message; true tells the window that the form has dealt
  // with it.
  bool ConsumeKeys = true;
  int Closes = 0;
  // The width last reported by PeerResized. Until the first report it is 0, and RightHalf would
  // then cover the whole client area.
  int Width = 0;
  int Paints = 0;
  std::vector<TPoint> Moves;
  std::vector<TWindowState> States;
  std::vector<bool> Activations;
  // The maximised place and size the form answers with, in logical pixels, when set.
  std::optional<TRect> Maximised;

  void PeerPaint(TCanvas& canvas, const TRect&) override {
    ++Paints;
    // The rectangle is larger than the windows used here, so the fill does not depend on a known
    // size. The update rectangle is ignored and the whole area painted each time; the right half
    // goes over the first fill and so must come second.
    canvas.Peer()->FillRect({0, 0, 10000, 10000}, Fill);
    if (RightHalf) {
      canvas.Peer()->FillRect({Width / 2, 0, 10000, 10000}, *RightHalf);
    }
  }
  void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint client) override {
    // Recorded before the callback, because a callback that starts a drag may not return until the
    // button is up, and the press would then be listed after its release.
    Mice.push_back({"down", button, client, shift.Contains(TShift::Shift)});
    if (OnPress) {
      OnPress();
    }
  }
  void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint client) override {
    Mice.push_back({"up", button, client, shift.Contains(TShift::Shift)});
  }
  void PeerMouseMove(TShiftState, TPoint) override {}
  void PeerDoubleClick(TMouseButton button, TShiftState shift, TPoint client) override {
    Mice.push_back({"double", button, client, shift.Contains(TShift::Shift)});
  }
  void PeerMouseLeave() override {}
  bool PeerKey(THandle, unsigned msg, std::uintptr_t, std::intptr_t) override {
    Keys.push_back(msg);
    return ConsumeKeys;
  }
  void PeerMoved(TPoint topLeft) override { Moves.push_back(topLeft); }
  void PeerResized(TSize size) override { Width = size.Width; }
  void PeerStateChanged(TWindowState state) override { States.push_back(state); }
  void PeerActivated(bool active) override { Activations.push_back(active); }
  void PeerCloseRequested() override { ++Closes; }
  void PeerMinMaxInfo(TMinMaxInfo& info) override {
    // Without a rectangle the info is left as it came, so the proposed values stand.
    if (Maximised) {
      info.MaxPosition = Maximised->TopLeft();
      info.MaxSize = {Maximised->Width(), Maximised->Height()};
    }
  }
};

// Gives each test a backend of its own. Peers are locals of the test body and so are destroyed
// before the backend member.
class Win32BackendTest : public ::testing::Test {
 protected:
  // Runs the loop until `done` holds, checking after every timer tick.
  bool RunUntil(const std::function<bool()>& done, unsigned timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The timer keeps the loop turning even when no other message comes; without it a condition
    // that never holds would block the test for good.
    const TTimerId poll = backend.StartTimer(10, true, [&] {
      if (done() || std::chrono::steady_clock::now() > deadline) {
        backend.QuitLoop();
      }
    });
    backend.RunLoop();
    backend.StopTimer(poll);
    // Asked once more after the loop, so a timeout returns false unless the condition has come
    // true at the last moment. Conditions must therefore bear being called again after they held.
    return done();
  }

  TWin32Backend backend;
};

TEST_F(Win32BackendTest, TimersFireAsAskedAndStop) {
  int once = 0;
  int periodic = 0;
  backend.StartTimer(20, false, [&] { ++once; });
  TTimerId repeating = 0;
  // The id is captured by reference and assigned before the loop runs, so the callback already
  // finds it when it stops its own timer on the third tick.
  repeating = backend.StartTimer(10, true, [&] {
    if (++periodic == 3) {
      backend.StopTimer(repeating);
    }
  });
  int stopped = 0;
  // Stopped before the loop has run at all, so not even one tick may get through.
  backend.StopTimer(backend.StartTimer(10, false, [&] { ++stopped; }));
  int last = 0;
  // Comes well after the others: the third periodic tick is due at about 30 ms, which leaves time
  // for a wrong fourth one to show before 200 ms.
  backend.StartTimer(200, false, [&] { last = 1; });
  ASSERT_TRUE(RunUntil([&] { return last == 1; }));
  EXPECT_EQ(once, 1);
  EXPECT_EQ(periodic, 3);
  EXPECT_EQ(stopped, 0);
}

TEST_F(Win32BackendTest, WakeFromAnotherThreadRunsTheHandlerOnTheGuiThread) {
  const DWORD guiThread = GetCurrentThreadId();
  DWORD handlerThread = 0;
  backend.SetWakeHandler([&] { handlerThread = GetCurrentThreadId(); });
  std::thread worker([this] { backend.Wake(); });
  // The worker has ended before the loop starts, so a wake sent while nobody is pumping must be
  // kept until the loop runs.
  worker.join();
  ASSERT_TRUE(RunUntil([&] { return handlerThread != 0; }));
  EXPECT_EQ(handlerThread, guiThread);
}

TEST_F(Win32BackendTest, WindowReportsInputCloseAndMoves) {
  TRecordingForm form;
  const auto peer = backend.CreateWindowPeer(form);
  auto* window = dynamic_cast<TWin32WindowPeer*>(peer.get());
  ASSERT_NE(window, nullptr);
  peer->SetBorderless(true);
  peer->SetBounds(TRect::FromSize(100, 120, 200, 150));
  peer->Show(ShowCmd::ShowNA);
  EXPECT_EQ(peer->Bounds(), TRect::FromSize(100, 120, 200, 150));
  // With no border or caption the client area begins at the window's own corner.
  EXPECT_EQ(peer->ClientOrigin(), (TPoint{100, 120}));
  EXPECT_EQ(TWin32WindowPeer::FromWindow(window->Window()), window);

  HWND hwnd = window->Window();
  // Shift travels in the message's own flags, not in the keyboard state, and the position is in
  // client coordinates.
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 7));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
  PostMessageW(hwnd, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(9, 11));
  PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
  // Posted last: posted messages arrive in order, so once the close is seen the mouse and key
  // messages have been handled too.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return form.Closes == 1; }));
  ASSERT_EQ(form.Mice.size(), 3U);
  EXPECT_EQ(form.Mice[0].What, "down");
  EXPECT_EQ(form.Mice[0].Client, (TPoint{5, 7}));
  EXPECT_TRUE(form.Mice[0].ShiftHeld);
  EXPECT_EQ(form.Mice[1].What, "up");
  EXPECT_EQ(form.Mice[2].What, "double");
  EXPECT_EQ(form.Mice[2].Button, TMouseButton::Right);
  EXPECT_EQ(form.Mice[2].Client, (TPoint{9, 11}));
  // The form consumes the press, so no WM_CHAR for Esc may follow it in the list.
  EXPECT_EQ(form.Keys, std::vector<unsigned>{Msg::KeyDown});
  // The close button asks; the window stays until its form decides.
  EXPECT_TRUE(peer->IsVisible());

  peer->SetBounds(TRect::FromSize(300, 200, 200, 150));
  ASSERT_FALSE(form.Moves.empty());
  EXPECT_EQ(form.Moves.back(), (TPoint{300, 200}));
}

// The game window back from the tray: maximised as it was, and the window the
// player works in meanwhile stays the active one.
TEST_F(Win32BackendTest, AMaximisedWindowShownWithoutActivationStaysMaximisedAndInactive) {
  TRecordingForm gameForm;
  TRecordingForm otherForm;
  const auto game = backend.CreateWindowPeer(gameForm);
  const auto other = backend.CreateWindowPeer(otherForm);
  const HWND gameWindow = dynamic_cast<TWin32WindowPeer&>(*game).Window();
  const HWND otherWindow = dynamic_cast<TWin32WindowPeer&>(*other).Window();
  game->Show(ShowCmd::ShowNormal);
  game->SetWindowState(TWindowState::Maximized);
  ASSERT_TRUE(IsZoomed(gameWindow));
  // Hidden while maximised, so the later show has a state to bring back; a plain normal show would
  // restore or activate the window.
  game->Show(ShowCmd::Hide);
  other->Show(ShowCmd::ShowNormal);
  SetForegroundWindow(otherWindow);
  // Activation must have settled on the other window first, or the last check would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return GetActiveWindow() == otherWindow; }));

  game->Show(ShowCmd::ShowNA);
  EXPECT_TRUE(IsWindowVisible(gameWindow));
  EXPECT_TRUE(IsZoomed(gameWindow));
  EXPECT_EQ(GetActiveWindow(), otherWindow);
}

// The game window: borderless, it would cover the taskbar; its form keeps it above.
TEST_F(Win32BackendTest, ABorderlessWindowMaximisesWhereItsFormSays) {
  TRecordingForm gameForm;
  const auto game = backend.CreateWindowPeer(gameForm);
  const HWND gameWindow = dynamic_cast<TWin32WindowPeer&>(*game).Window();
  game->SetBorderless(true);
  game->SetStyles(WindowStyle::SysMenu | WindowStyle::MinimizeBox | WindowStyle::MaximizeBox,
                  ExStyle::AppWindow);
  const TRect screen = backend.ScreenRect();
  // Leaves 40 logical pixels free at the bottom: on a screen 768 high the window must end at 728.
  gameForm.Maximised = TRect{screen.Left, screen.Top, screen.Right, screen.Bottom - 40};
  game->Show(ShowCmd::ShowNormal);
  game->SetWindowState(TWindowState::Maximized);
  ASSERT_TRUE(IsZoomed(gameWindow));
  // The form answers in logical pixels while GetWindowRect reports device pixels, so the expected
  // rectangle is scaled by the window's DPI.
  const RECT expected = ToDeviceRect(*gameForm.Maximised, WindowDpi(gameWindow));
  RECT shown{};
  ASSERT_TRUE(RunUntil(
      [&] {
        // The rectangle is kept outside the lambda so that a failure prints the last one seen.
        GetWindowRect(gameWindow, &shown);
        return EqualRect(&shown, &expected) != FALSE;
      },
      3000))
      << "shown from " << shown.left << "," << shown.top << " to " << shown.right << ","
      << shown.bottom;
}

TEST_F(Win32BackendTest, StylesOwnerAndColourKeyReachTheWindow) {
  TRecordingForm backForm;
  TRecordingForm toolForm;
  const auto back = backend.CreateWindowPeer(backForm);
  const auto tool = backend.CreateWindowPeer(toolForm);
  HWND backWindow = dynamic_cast<TWin32WindowPeer&>(*back).Window();
  HWND toolWindow = dynamic_cast<TWin32WindowPeer&>(*tool).Window();

  tool->SetBorderless(true);
  tool->SetStyles(WindowStyle::SysMenu | WindowStyle::MinimizeBox, ExStyle::ToolWindow);
  tool->SetOwner(back.get());
  tool->SetColorKey(true, RGBColor(255, 0, 255));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(toolWindow, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(toolWindow, GWL_EXSTYLE));
  EXPECT_NE(style & WS_POPUP, 0U);
  // WS_CAPTION is made of two bits, and comparing the masked style with zero demands that both are
  // clear.
  EXPECT_EQ(style & WS_CAPTION, 0U);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0U);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0U);
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0U);
  // Nothing asked for layering by name: it has to come with the colour key, which works only on a
  // layered window.
  EXPECT_NE(exStyle & WS_EX_LAYERED, 0U);
  EXPECT_EQ(GetWindow(toolWindow, GW_OWNER), backWindow);
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(toolWindow, &key, nullptr, &flags));
  EXPECT_EQ(key, RGB(255, 0, 255));
  EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));

  // A null owner must detach the window again, not leave the former owner in place.
  tool->SetOwner(nullptr);
  EXPECT_EQ(GetWindow(toolWindow, GW_OWNER), nullptr);
}

TEST_F(Win32BackendTest, OwnedWindowOutlivedByItsPeerIsLeftAlone) {
  TRecordingForm backForm;
  TRecordingForm loginForm;
  auto back = backend.CreateWindowPeer(backForm);
  const auto login = backend.CreateWindowPeer(loginForm);
  login->SetOwner(back.get());
  HWND loginWindow = dynamic_cast<TWin32WindowPeer&>(*login).Window();
  // The system destroys owned windows with their owner.
  back.reset();
  EXPECT_FALSE(IsWindow(loginWindow));
  // The peer still exists after its window is gone. It must have dropped the handle, so that later
  // calls and its own destruction do not act on a dead window.
  EXPECT_EQ(dynamic_cast<TWin32WindowPeer&>(*login).Window(), nullptr);
  EXPECT_FALSE(login->IsVisible());
}

TEST_F(Win32BackendTest, WindowsHaveTheProgramsClassIconAndDpiAwareness) {
  TRecordingForm form;
  const auto peer = backend.CreateWindowPeer(form);
  HWND window = dynamic_cast<TWin32WindowPeer&>(*peer).Window();
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  EXPECT_STREQ(className, L"wgqb");
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
  ASSERT_NE(icon, nullptr);
  // The system's stock icon would mean that the program's own was not found.
  EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof(colour), &colour);
  EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXICON));
  // GetIconInfo makes copies of both bitmaps, which the caller has to delete. The icon itself
  // belongs to the window class and is left alone.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // The manifest's awareness, which the backend's scale rule rests on.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
  EXPECT_EQ(peer->DeviceScale(), 1);
}

// The screen's pixel at (x, y), as the compositor shows it.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, x, y);
  // A device context from GetDC must be given back; this function is polled every few milliseconds
  // and would soon use them up.
  ReleaseDC(nullptr, screen);
  return pixel;
}

TEST_F(Win32BackendTest, PaintedFormReachesTheScreenAndIsReportedPresented) {
  TRecordingForm form;
  form.Fill = RGBColor(0, 128, 255);
  const auto peer = backend.CreateWindowPeer(form);
  peer->SetBorderless(true);
  peer->SetBounds(TRect::FromSize(40, 40, 120, 80));
  bool presented = false;
  peer->Show(ShowCmd::ShowNormal);
  peer->WhenPresented([&] { presented = true; });
  ASSERT_TRUE(RunUntil([&] { return presented; }));
  // The system may ask for more than one paint, so only a lower bound holds.
  EXPECT_GE(form.Paints, 1);
  // Polled even after the presented report, as the screen may show the picture a little later. The
  // point is the middle of the window: 40 + 120 / 2 = 100 and 40 + 80 / 2 = 80.
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel(100, 80) == RGB(0, 128, 255); }))
      << std::hex << ScreenPixel(100, 80);
}

TEST_F(Win32BackendTest, LayeredPictureShowsItsAlphaOverTheDesktop) {
  // Left half opaque green, right half fully transparent.
  auto picture = std::make_shared<TPixels>(TSize{100, 60});
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 50; ++x) {
      // The top byte is alpha and the third is green, so this is fully opaque green.
      picture->Row(y)[x] = 0xFF00FF00U;
    }
  }
  TRecordingForm behindForm;
  behindForm.Fill = RGBColor(255, 0, 0);
  const auto behind = backend.CreateWindowPeer(behindForm);
  behind->SetBorderless(true);
  behind->SetBounds(TRect::FromSize(200, 200, 200, 200));
  behind->Show(ShowCmd::ShowNA);

  TRecordingForm form;
  const auto peer = backend.CreateWindowPeer(form);
  peer->SetBorderless(true);
  // The size is deliberately wrong: the picture must set it, turning 10 by 10 into 100 by 60 at
  // the same corner.
  peer->SetBounds(TRect::FromSize(250, 250, 10, 10));
  peer->SetLayeredPicture(picture, nullptr, 255);
  peer->Show(ShowCmd::ShowNA);
  EXPECT_EQ(peer->Bounds(), TRect::FromSize(250, 250, 100, 60));
  EXPECT_TRUE(RunUntil([&] {
    // With the window's left edge at 250, x = 260 is column 10 in the green half and x = 330 is
    // column 80 in the clear half, where the red window behind shows.
    return ScreenPixel(260, 270) == RGB(0, 255, 0) && ScreenPixel(330, 270) == RGB(255, 0, 0);
  })) << std::hex
      << ScreenPixel(260, 270) << " " << ScreenPixel(330, 270);
  // The picture is the window's whole content, so the form is never asked to paint.
  EXPECT_EQ(form.Paints, 0);
  // Shown again, it has its picture at once.
  peer->Show(ShowCmd::Hide);
  peer->Show(ShowCmd::ShowNA);
  // This waits for a report after the second show; the short limit catches a window that waits for
  // a paint which never comes.
  bool presented = false;
  peer->WhenPresented([&] { presented = true; });
  EXPECT_TRUE(RunUntil([&] { return presented; }, 2000));
}

TEST_F(Win32BackendTest, ColourKeyedPixelsShowTheWindowBehind) {
  TRecordingForm behindForm;
  behindForm.Fill = RGBColor(255, 0, 0);
  const auto behind = backend.CreateWindowPeer(behindForm);
  behind->SetBorderless(true);
  behind->SetBounds(TRect::FromSize(400, 100, 300, 200));
  behind->Show(ShowCmd::ShowNA);

  TRecordingForm form;
  form.Fill = RGBColor(0, 0, 255);
  form.RightHalf = RGBColor(255, 0, 255);
  const auto peer = backend.CreateWindowPeer(form);
  peer->SetBorderless(true);
  peer->SetColorKey(true, RGBColor(255, 0, 255));
  peer->SetBounds(TRect::FromSize(450, 150, 200, 100));
  peer->Show(ShowCmd::ShowNA);
  EXPECT_TRUE(RunUntil([&] {
    // The window spans 450 to 650 and its colours meet at 550. Column 20 stays blue; column 180 is
    // painted in the key colour and must show the red window, which reaches from 400 to 700.
    return ScreenPixel(470, 200) == RGB(0, 0, 255) && ScreenPixel(630, 200) == RGB(255, 0, 0);
  })) << std::hex
      << ScreenPixel(470, 200) << " " << ScreenPixel(630, 200);
}

// Presses or releases the left button as the user would.
void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // No position is given, so the button acts where the pointer is: call SetCursorPos first.
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

TEST_F(Win32BackendTest, DraggingMovesTheWindowWithThePointer) {
  TRecordingForm form;
  const auto peer = backend.CreateWindowPeer(form);
  // The drag begins inside the press, with the pointer's screen position as its anchor.
  form.OnPress = [&] { peer->BeginMoveDrag(backend.CursorPos()); };
  peer->SetBorderless(true);
  peer->SetBounds(TRect::FromSize(100, 100, 200, 100));
  peer->Show(ShowCmd::ShowNormal);
  peer->SetForeground();
  bool presented = false;
  peer->WhenPresented([&] { presented = true; });
  // Input goes to whatever window lies under the pointer, so the window has to be on screen before
  // the first press.
  ASSERT_TRUE(RunUntil([&] { return presented; }));

  // The steps run from the loop, and from the move's own loop once it runs.
  int step = 0;
  backend.StartTimer(50, true, [&] {
    // One step per tick of 50 ms. Ticks 1 and 4 do nothing, giving the move time to start after
    // the press and to follow the last position before the release.
    switch (step++) {
      case 0:
        SetCursorPos(150, 150);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        break;
      case 2:
        SetCursorPos(200, 180);
        break;
      case 3:
        SetCursorPos(250, 210);
        break;
      case 5:
        SendMouse(MOUSEEVENTF_LEFTUP);
        break;
      default:
        break;
    }
  });
  EXPECT_TRUE(RunUntil([&] {
    // The pointer goes from (150, 150) to (250, 210), which is (100, 60), so the window moves from
    // (100, 100) to (200, 160). A step above 6 means that a full tick has passed since the
    // release.
    return step > 6 && peer->Bounds().TopLeft() == TPoint{200, 160};
  })) << peer->Bounds().Left
      << "," << peer->Bounds().Top;
  ASSERT_FALSE(form.Moves.empty());
  EXPECT_EQ(form.Moves.back(), (TPoint{200, 160}));
}

// The first top-level dialog box of this thread, once it is up.
HWND FindDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // "#32770" is the system's window class for dialog boxes, message boxes included.
        if (std::wstring_view(className) == L"#32770" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(result) = window;
          // FALSE ends the enumeration, so the first match is kept.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(Win32BackendTest, MessageBoxHasTheCaptionButtonsAndDefaultButtonAsked) {
  std::wstring caption;
  bool cancelIsDefault = false;
  bool hasCancel = false;
  // The box's own loop runs the timer: read the box, then press Esc.
  backend.StartTimer(20, true, [&] {
    HWND box = FindDialog();
    // The timer goes on ticking while the box is open. Ticks before it appears do nothing, and
    // once a caption has been read the box is not read or answered again.
    if (box == nullptr || !caption.empty()) {
      return;
    }
    wchar_t text[64] = {};
    GetWindowTextW(box, text, 64);
    caption = text;
    HWND cancel = GetDlgItem(box, IDCANCEL);
    hasCancel = cancel != nullptr;
    // A push button reports through its dialog code whether it is the default; this is how
    // DefButton2 becomes visible on the second button, Cancel.
    cancelIsDefault =
        hasCancel && (SendMessageW(cancel, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    // The same command that Esc gives the box; it ends the box's loop and lets ShowMessageBox
    // return.
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  TMessageBoxRequest request;
  request.Text = "確定要退出嗎？";
  request.Caption = "提示";
  request.Flags = MsgBox::OkCancel | MsgBox::IconQuestion | MsgBox::DefButton2;
  EXPECT_EQ(backend.ShowMessageBox(request), MsgBox::IdCancel);
  EXPECT_EQ(caption, L"提示");
  EXPECT_TRUE(cancelIsDefault);
  EXPECT_TRUE(hasCancel);
}

TEST_F(Win32BackendTest, PopupMenuReportsTheChosenEntryFromTheLoop) {
  const std::vector<TMenuEntry> entries = {
      {"開機自動啟動", true, true}, {"-"}, {"退出", false, true}};
  // The menu's own loop runs the timer: choose the last entry by keys.
  int keysSent = 0;
  backend.StartTimer(50, true, [&] {
    // The keys go out on the first tick only, since later ticks would type into whatever has the
    // focus. With nothing selected yet, Up goes to the last entry.
    if (keysSent++ == 0) {
      keybd_event(VK_UP, 0, 0, 0);
      keybd_event(VK_UP, 0, KEYEVENTF_KEYUP, 0);
      keybd_event(VK_RETURN, 0, 0, 0);
      keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
    }
  });
  int chosen = -2;
  backend.PopupMenu(entries, {50, 50}, [&](int index) { chosen = index; });
  // -2 is no entry's index. Still finding it here shows that the callback does not run inside
  // PopupMenu but later, from the loop.
  EXPECT_EQ(chosen, -2);
  ASSERT_TRUE(RunUntil([&] { return chosen != -2; }));
  // The separator counts as an entry: 0 is the first, 1 the line, 2 the last.
  EXPECT_EQ(chosen, 2);
}

// Whether the notification area has the icon of `window` and `id`.
bool TrayHasIcon(HWND window, unsigned id) {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof(record);
  record.hWnd = window;
  record.uID = id;
  record.uFlags = NIF_TIP;
  // A change to an icon that does not exist fails, which answers the question. When the icon does
  // exist, the probe also sets its tip to the empty text of the record.
  return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

TEST_F(Win32BackendTest, TrayIconLivesWithItsPeerAndComesBackWithTheTaskbar) {
  TNotifyIconData data;
  data.ID = 7;
  data.Tip = "遊戲登入器";
  HWND window = nullptr;
  {
    TWin32TrayIconPeer peer(data, [](TMouseButton) {});
    window = peer.Window();
    ASSERT_TRUE(TrayHasIcon(window, 7));
    // As when Explorer restarts: the icon is gone until the taskbar's
    // broadcast asks for it again.
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = window;
    record.uID = 7;
    // Deleted without the peer's knowledge, so the icon can return only by the peer's answer to
    // the broadcast.
    Shell_NotifyIconW(NIM_DELETE, &record);
    ASSERT_FALSE(TrayHasIcon(window, 7));
    // A broadcast reaches top-level windows only, so the peer's window has to be one; a
    // message-only window would miss it.
    PostMessageW(HWND_BROADCAST, TaskbarCreatedMessage(), 0, 0);
    EXPECT_TRUE(RunUntil([&] { return TrayHasIcon(window, 7); }));
  }
  // The peer is destroyed at the end of the block and must take its icon along.
  EXPECT_FALSE(TrayHasIcon(window, 7));
}

}  // namespace
