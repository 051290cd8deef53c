/*
 * Translates GDK key events into key and character messages. Lookup() turns an X keycode and
 * keyval into a virtual key, scan code and extended flag; KeyMessage() packs these into a message
 * and updates the set of held keys. CharMessage() then takes the same press and the message made
 * from it, so KeyMessage() has to run first. Only KeyMessage() changes state, and it needs to see
 * releases as well as presses, or a later first press would be marked as a repeat.
 */
#include "platform/gtk/GtkKeys.h"

#include <array>

#include "platform/Messages.h"

namespace {

// X keycodes are Linux input codes + 8; codes 1 to 88 are also the PC scan codes.
constexpr unsigned kKeycodeOffset = 8;
// Replaces Msg::Char when the press itself went out as a system key.
constexpr unsigned kSysChar = 0x0106;

// Two keys can share a scan code, and then the extended flag tells them apart: main Enter is 0x1C
// without it, keypad Enter 0x1C with it.
struct KeyCode {
  unsigned Vk = 0;
  unsigned Scan = 0;
  bool Extended = false;
};

// The keys of the main block and the function row, by Linux input code.
constexpr std::array<unsigned, 89> kMainBlock = {
    0,    0x1B, '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  '0',  0xBD, 0xBB, 0x08,
    0x09, 'Q',  'W',  'E',  'R',  'T',  'Y',  'U',  'I',  'O',  'P',  0xDB, 0xDD, 0x0D, 0x11,
    'A',  'S',  'D',  'F',  'G',  'H',  'J',  'K',  'L',  0xBA, 0xDE, 0xC0, 0x10, 0xDC, 'Z',
    'X',  'C',  'V',  'B',  'N',  'M',  0xBC, 0xBE, 0xBF, 0x10, 0x6A, 0x12, 0x20, 0x14, 0x70,
    0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x90, 0x91, 0,    0,    0,    0x6D,
    0,    0,    0,    0x6B, 0,    0,    0,    0,    0,    0,    0,    0xE2, 0x7A, 0x7B};

// Keys outside the main block: the cursor block, right-hand modifiers and the like.
std::optional<KeyCode> OtherKey(unsigned code) {
  // These input codes differ from the scan codes, so each entry spells its scan code out: Home is
  // input code 102 but scan code 0x47.
  switch (code) {
    case 96:
      return KeyCode{0x0D, 0x1C, true};  // keypad Enter
    case 97:
      return KeyCode{0x11, 0x1D, true};  // right Ctrl
    case 98:
      return KeyCode{0x6F, 0x35, true};  // keypad /
    case 99:
      return KeyCode{0x2C, 0x37, true};  // Print Screen
    case 100:
      return KeyCode{0x12, 0x38, true};  // right Alt
    case 102:
      return KeyCode{0x24, 0x47, true};  // Home
    case 103:
      return KeyCode{0x26, 0x48, true};  // Up
    case 104:
      return KeyCode{0x21, 0x49, true};  // Page Up
    case 105:
      return KeyCode{0x25, 0x4B, true};  // Left
    case 106:
      return KeyCode{0x27, 0x4D, true};  // Right
    case 107:
      return KeyCode{0x23, 0x4F, true};  // End
    case 108:
      return KeyCode{0x28, 0x50, true};  // Down
    case 109:
      return KeyCode{0x22, 0x51, true};  // Page Down
    case 110:
      return KeyCode{0x2D, 0x52, true};  // Insert
    case 111:
      return KeyCode{0x2E, 0x53, true};  // Delete
    // Pause shares scan code 0x45 with Num Lock; the flag is clear here and set for Num Lock in
    // Lookup().
    case 119:
      return KeyCode{0x13, 0x45, false};  // Pause
    case 125:
      return KeyCode{0x5B, 0x5B, true};  // left Windows
    case 126:
      return KeyCode{0x5C, 0x5C, true};  // right Windows
    case 127:
      return KeyCode{0x5D, 0x5D, true};  // Menu
    default:
      return std::nullopt;
  }
}

// Keypad digits follow Num Lock, which only the keyval tells.
unsigned KeypadKey(unsigned keyval) {
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
    return 0x60 + (keyval - GDK_KEY_KP_0);
  }
  switch (keyval) {
    case GDK_KEY_KP_Decimal:
      return 0x6E;
    case GDK_KEY_KP_Home:
      return 0x24;
    case GDK_KEY_KP_Up:
      return 0x26;
    case GDK_KEY_KP_Page_Up:
      return 0x21;
    case GDK_KEY_KP_Left:
      return 0x25;
    case GDK_KEY_KP_Begin:
      return 0x0C;
    case GDK_KEY_KP_Right:
      return 0x27;
    case GDK_KEY_KP_End:
      return 0x23;
    case GDK_KEY_KP_Down:
      return 0x28;
    case GDK_KEY_KP_Page_Down:
      return 0x22;
    case GDK_KEY_KP_Insert:
      return 0x2D;
    case GDK_KEY_KP_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

// Keycode 38, for example, gives input code 30, which kMainBlock maps to 'A' with scan code 0x1E.
std::optional<KeyCode> Lookup(unsigned hardwareKeycode, unsigned keyval) {
  if (hardwareKeycode < kKeycodeOffset) {
    return std::nullopt;
  }
  const unsigned code = hardwareKeycode - kKeycodeOffset;
  // The keypad goes first because kMainBlock holds 0 for its digit keys. Keycode 79 gives code 71
  // (0x47): with Num Lock on it becomes 0x67, without it 0x24, and the clear extended flag
  // separates that Home from the one in the cursor block.
  if (const unsigned keypad = KeypadKey(keyval)) {
    return KeyCode{keypad, code, false};
  }
  if (code < kMainBlock.size() && kMainBlock[code] != 0) {
    return KeyCode{kMainBlock[code], code, code == 69};  // Num Lock is an extended key
  }
  return OtherKey(code);
}

// Ctrl together with Alt does not count, so such a combination stays an ordinary key unless the
// key itself is Alt or F10.
bool AltOnly(const GdkEventKey& event) {
  return (event.state & GDK_MOD1_MASK) != 0 && (event.state & GDK_CONTROL_MASK) == 0;
}

}  // namespace

unsigned TKeyTranslator::VirtualKey(unsigned hardwareKeycode, unsigned keyval, bool& extended) {
  const auto key = Lookup(hardwareKeycode, keyval);
  extended = key && key->Extended;
  return key ? key->Vk : 0;
}

std::optional<TKeyMessage> TKeyTranslator::KeyMessage(const GdkEventKey& event) {
  const auto key = Lookup(event.hardware_keycode, event.keyval);
  if (!key) {
    return std::nullopt;
  }
  const bool press = event.type == GDK_KEY_PRESS;
  // Read before the set changes: a press whose keycode is already held is an auto-repeat.
  bool wasDown = down_.count(event.hardware_keycode) != 0;
  if (press) {
    down_.insert(event.hardware_keycode);
  } else {
    down_.erase(event.hardware_keycode);
    // A release always reports the key as previously down, even if its press never reached this
    // translator.
    wasDown = true;
  }
  // Alt held, the Alt key itself and F10 make system keys.
  const bool system = AltOnly(event) || key->Vk == 0x12 || key->Vk == 0x79;
  // The event's state holds the modifiers from before the event, so the press of Alt itself does
  // not show Alt yet and is added by hand.
  const bool context = (event.state & GDK_MOD1_MASK) != 0 || (press && key->Vk == 0x12);
  // For 'A' (scan code 0x1E) without Alt, the first press gives 0x001E0001, a repeat 0x401E0001
  // and the release 0xC01E0001.
  std::uint32_t lParam = 1 | (key->Scan & 0xFF) << 16;
  lParam |= (key->Extended ? 1u : 0u) << 24;
  lParam |= (context ? 1u : 0u) << 29;
  lParam |= (wasDown ? 1u : 0u) << 30;
  lParam |= (press ? 0u : 1u) << 31;
  TKeyMessage message;
  if (press) {
    message.Msg = system ? Msg::SysKeyDown : Msg::KeyDown;
  } else {
    message.Msg = system ? Msg::SysKeyUp : Msg::KeyUp;
  }
  message.WParam = key->Vk;
  // Going through a signed 32-bit value extends the sign, so a release, which has bit 31 set,
  // gives a negative LParam on 64-bit builds too.
  message.LParam = static_cast<std::intptr_t>(static_cast<std::int32_t>(lParam));
  return message;
}

std::optional<TKeyMessage> TKeyTranslator::CharMessage(const GdkEventKey& event,
                                                       const TKeyMessage& keyDown) {
  if (event.type != GDK_KEY_PRESS || (event.state & GDK_CONTROL_MASK) != 0) {
    return std::nullopt;
  }
  gunichar character = gdk_keyval_to_unicode(event.keyval);
  // These keys get their control characters explicitly, and keypad Enter types the same 0x0D as
  // Return.
  switch (event.keyval) {
    case GDK_KEY_BackSpace:
      character = 0x08;
      break;
    case GDK_KEY_Tab:
      character = 0x09;
      break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      character = 0x0D;
      break;
    case GDK_KEY_Escape:
      character = 0x1B;
      break;
    default:
      break;
  }
  // Keys that type nothing end here, as do characters beyond 0xFFFF, which do not fit one 16-bit
  // unit.
  if (character == 0 || character > 0xFFFF) {
    return std::nullopt;
  }
  // The character follows the kind of its key message and repeats its LParam: Alt+F sends
  // SysKeyDown and then kSysChar with 'f'.
  const unsigned charMsg = keyDown.Msg == Msg::SysKeyDown ? kSysChar : Msg::Char;
  return TKeyMessage{charMsg, character, keyDown.LParam};
}
