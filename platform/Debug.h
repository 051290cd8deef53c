#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// Diagnostics for a player's bug report. Each area of the program has a switch;
// WGQB_DEBUG names the areas that are on ("browser,update", or "all"), read
// once. Lines go to the host's debug sink (standard error on Linux; a Windows
// GUI program has none, and its host chooses another). Nothing is formatted while an area is off,
// and a line never carries a secret: no cookie, key, password, signature, or
// the query of an address (it may hold a session).
enum class DebugArea : unsigned {
  App,
  Browser,
  Http,
  Popup,
  Settings,
  Shell,
  Tray,
  Uninstall,
  Update,
  Window,
};

class TDebugAreas {
 public:
  // A comma-separated list of area names; unknown names are skipped.
  static TDebugAreas Parse(std::string_view list);
  bool Has(DebugArea area) const { return (bits_ & Bit(area)) != 0; }

 private:
  static constexpr unsigned Bit(DebugArea area) { return 1u << static_cast<unsigned>(area); }
  unsigned bits_ = 0;
};

std::string_view DebugAreaName(DebugArea area);

// Takes one whole line, its newline included; called from any thread.
using TDebugSink = std::function<void(std::string_view line)>;

// The host's sink, chosen when the program is linked.
void WriteToHostDebugSink(std::string_view line);

class TDebugLog {
 public:
  TDebugLog(TDebugAreas areas, TDebugSink sink) : areas_(areas), sink_(std::move(sink)) {}

  // The process's log: WGQB_DEBUG's areas, to the host's sink.
  static const TDebugLog& Process();

  bool On(DebugArea area) const { return areas_.Has(area); }

  template <class... Args>
  void Line(DebugArea area, const Args&... args) const {
    if (!On(area)) {
      return;
    }
    std::ostringstream text;
    (text << ... << args);
    Write(area, text.str());
  }

 private:
  void Write(DebugArea area, std::string_view text) const;

  TDebugAreas areas_;
  TDebugSink sink_;
};

// url without what may identify the player: user information, query and fragment.
std::string UrlForLog(std::string_view url);

// The exception being handled, for a line written inside a catch block: its
// what(), or that it is of a type unknown here.
std::string CurrentExceptionText();

// Writes one line when the area is on; the arguments are not even evaluated
// while it is off.
#define dbgln_if(area, ...)                            \
  do {                                                 \
    const TDebugLog& debugLog_ = TDebugLog::Process(); \
    if (debugLog_.On(area)) {                          \
      debugLog_.Line(area, __VA_ARGS__);               \
    }                                                  \
  } while (false)

// An invariant that must never break, checked in every build: when it does,
// the program names the condition and its place and aborts.
#define VERIFY(condition)                                 \
  do {                                                    \
    if (!(condition)) {                                   \
      VerificationFailed(#condition, __FILE__, __LINE__); \
    }                                                     \
  } while (false)

[[noreturn]] void VerificationFailed(const char* condition, const char* file, int line);
