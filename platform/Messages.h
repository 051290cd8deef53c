#pragma once

#include <cstdint>

// Message numbers, commands, styles and codes with their Windows values.
// Scoped names keep them apart from the real macros of windows.h.

namespace Msg {
constexpr unsigned Null = 0x0000;
constexpr unsigned Create = 0x0001;
constexpr unsigned Destroy = 0x0002;
constexpr unsigned Move = 0x0003;
constexpr unsigned Size = 0x0005;
constexpr unsigned Activate = 0x0006;
constexpr unsigned Paint = 0x000F;
constexpr unsigned Close = 0x0010;
constexpr unsigned ShowWindow = 0x0018;
constexpr unsigned GetMinMaxInfo = 0x0024;
constexpr unsigned NcHitTest = 0x0084;
constexpr unsigned KeyFirst = 0x0100;
constexpr unsigned KeyDown = 0x0100;
constexpr unsigned KeyUp = 0x0101;
constexpr unsigned Char = 0x0102;
constexpr unsigned SysKeyDown = 0x0104;
constexpr unsigned SysKeyUp = 0x0105;
constexpr unsigned KeyLast = 0x0109;
constexpr unsigned SysCommand = 0x0112;
constexpr unsigned Timer = 0x0113;
constexpr unsigned MouseMove = 0x0200;
constexpr unsigned LButtonDown = 0x0201;
constexpr unsigned LButtonUp = 0x0202;
constexpr unsigned LButtonDblClk = 0x0203;
constexpr unsigned RButtonDown = 0x0204;
constexpr unsigned RButtonUp = 0x0205;
constexpr unsigned RButtonDblClk = 0x0206;
constexpr unsigned MButtonDown = 0x0207;
constexpr unsigned MButtonUp = 0x0208;
constexpr unsigned MButtonDblClk = 0x0209;
constexpr unsigned QueryNewPalette = 0x030F;
constexpr unsigned User = 0x0400;
// Notifications of the control layer.
constexpr unsigned CmEnabledChanged = 0xB00C;
constexpr unsigned CmMouseEnter = 0xB013;
constexpr unsigned CmMouseLeave = 0xB014;
constexpr unsigned CmRelease = 0xB021;
}  // namespace Msg

// WM_SYSCOMMAND codes. The low four bits are the system's own: every code
// from Move to Move + 15 starts a window-manager move.
namespace SysCmd {
constexpr std::uintptr_t Size = 0xF000;
constexpr std::uintptr_t Move = 0xF010;
// A move that follows the mouse from the press that asked for it: how a
// window without a title bar is dragged.
constexpr std::uintptr_t MouseMove = Move + 1;
constexpr std::uintptr_t Minimize = 0xF020;
constexpr std::uintptr_t Maximize = 0xF030;
constexpr std::uintptr_t Close = 0xF060;
constexpr std::uintptr_t Restore = 0xF120;
constexpr std::uintptr_t CodeMask = 0xFFF0;
// The launcher's own code: hides the window (to the notification area).
constexpr std::uintptr_t Hide = 0;
}  // namespace SysCmd

namespace ShowCmd {
constexpr int Hide = 0;
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowNoActivate = 4;
constexpr int Show = 5;
constexpr int Minimize = 6;
constexpr int ShowNA = 8;
constexpr int Restore = 9;
}  // namespace ShowCmd

// GWL_STYLE bits.
namespace WindowStyle {
constexpr std::uint32_t MaximizeBox = 0x00010000;
constexpr std::uint32_t MinimizeBox = 0x00020000;
constexpr std::uint32_t ThickFrame = 0x00040000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Popup = 0x80000000;
}  // namespace WindowStyle

// GWL_EXSTYLE bits.
namespace ExStyle {
constexpr std::uint32_t TopMost = 0x00000008;
constexpr std::uint32_t Transparent = 0x00000020;
constexpr std::uint32_t ToolWindow = 0x00000080;
constexpr std::uint32_t AppWindow = 0x00040000;
constexpr std::uint32_t Layered = 0x00080000;
}  // namespace ExStyle

// Which of the two style words GetWindowLong / SetWindowLong address.
namespace WindowLong {
constexpr int Style = -16;
constexpr int ExStyle = -20;
}  // namespace WindowLong

// WM_NCHITTEST results.
namespace HitTest {
constexpr int Nowhere = 0;
constexpr int Client = 1;
constexpr int Caption = 2;
constexpr int Left = 10;
constexpr int Right = 11;
constexpr int Top = 12;
constexpr int TopLeft = 13;
constexpr int TopRight = 14;
constexpr int Bottom = 15;
constexpr int BottomLeft = 16;
constexpr int BottomRight = 17;
}  // namespace HitTest

// SetWindowPos flags and insert-after values.
namespace WindowPos {
constexpr unsigned NoSize = 0x0001;
constexpr unsigned NoMove = 0x0002;
constexpr unsigned NoZOrder = 0x0004;
constexpr unsigned NoRedraw = 0x0008;
constexpr unsigned NoActivate = 0x0010;
constexpr unsigned ShowWindow = 0x0040;
constexpr unsigned HideWindow = 0x0080;

enum class InsertAfter { Top, Bottom, TopMost, NoTopMost };
}  // namespace WindowPos

// Message-box flags and results.
namespace MsgBox {
constexpr unsigned Ok = 0x00000000;
constexpr unsigned OkCancel = 0x00000001;
constexpr unsigned ButtonsMask = 0x0000000F;
constexpr unsigned IconError = 0x00000010;
constexpr unsigned IconQuestion = 0x00000020;
constexpr unsigned IconWarning = 0x00000030;
constexpr unsigned IconInformation = 0x00000040;
constexpr unsigned IconMask = 0x000000F0;
constexpr unsigned DefButton1 = 0x00000000;
constexpr unsigned DefButton2 = 0x00000100;
constexpr unsigned DefButtonMask = 0x00000F00;

constexpr int IdOk = 1;
constexpr int IdCancel = 2;
}  // namespace MsgBox

// Mouse messages' wParam key flags.
namespace MouseKey {
constexpr std::uintptr_t LButton = 0x0001;
constexpr std::uintptr_t RButton = 0x0002;
constexpr std::uintptr_t Shift = 0x0004;
constexpr std::uintptr_t Control = 0x0008;
constexpr std::uintptr_t MButton = 0x0010;
}  // namespace MouseKey

// Virtual-key codes that window code tests.
namespace Vk {
constexpr std::uintptr_t Back = 0x08;
constexpr std::uintptr_t Tab = 0x09;
constexpr std::uintptr_t Return = 0x0D;
constexpr std::uintptr_t Shift = 0x10;
constexpr std::uintptr_t Control = 0x11;
constexpr std::uintptr_t Menu = 0x12;
constexpr std::uintptr_t Escape = 0x1B;
constexpr std::uintptr_t Left = 0x25;
constexpr std::uintptr_t Up = 0x26;
constexpr std::uintptr_t Right = 0x27;
constexpr std::uintptr_t Down = 0x28;
constexpr std::uintptr_t Delete = 0x2E;
}  // namespace Vk

// Bit 24 of a key message's lParam: the key is on the extended block.
constexpr std::intptr_t KeyExtendedFlag = 0x01000000;

// Packs and unpacks the signed 16-bit coordinates of a point in an lParam.
constexpr std::intptr_t PointToLParam(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int LParamX(std::intptr_t lParam) {
  return static_cast<std::int16_t>(lParam & 0xFFFF);
}
constexpr int LParamY(std::intptr_t lParam) {
  return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
