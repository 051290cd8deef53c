#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <optional>
#include <set>

// A key event as the window messages of the host layer carry it.
struct TKeyMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;  // virtual-key code, or the character for Msg::Char
  std::intptr_t LParam = 0;   // repeat 1, scan code, extended flag, context, previous, transition
};

// Turns GDK key events into key messages with Windows virtual-key codes,
// scan codes and the extended-key flag. It remembers which keys are down, so
// an auto-repeated press is marked as one.
class TKeyTranslator {
 public:
  // The key message of a press or release; none for keys without a code.
  std::optional<TKeyMessage> KeyMessage(const GdkEventKey& event);
  // The character message that follows a press, when the key types one.
  static std::optional<TKeyMessage> CharMessage(const GdkEventKey& event,
                                                const TKeyMessage& keyDown);
  // Virtual-key code and extended flag of an X keycode and keyval; 0 when unknown.
  static unsigned VirtualKey(unsigned hardwareKeycode, unsigned keyval, bool& extended);

 private:
  std::set<unsigned> down_;
};
