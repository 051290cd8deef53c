#include "platform/Debug.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The position is the numeric value of the DebugArea, used both to set bits and to look up names,
// so the order must match the enum.
constexpr std::array<std::string_view, 10> kAreaNames = {
    "app", "browser", "http", "popup", "settings", "shell", "tray", "uninstall", "update", "window",
};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Seconds since the system started, the same in every thread and module, so
// that lines of the program and of the web engine module line up.
double MonotonicSeconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

}  // namespace

TDebugAreas TDebugAreas::Parse(std::string_view list) {
  TDebugAreas areas;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string_view name = Trimmed(list.substr(0, comma));
    // Each turn cuts off one name, and the last one empties the list. "http, tray" sets bits 2 and
    // 6, a mask of 68.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    for (unsigned index = 0; index < kAreaNames.size(); ++index) {
      if (name == "all" || name == kAreaNames[index]) {
        areas.bits_ |= Bit(static_cast<DebugArea>(index));
      }
    }
  }
  return areas;
}

std::string_view DebugAreaName(DebugArea area) {
  return kAreaNames.at(static_cast<unsigned>(area));
}

const TDebugLog& TDebugLog::Process() {
  static const TDebugLog log(
      [] {
        const char* list = std::getenv("WGQB_DEBUG");
        return TDebugAreas::Parse(list != nullptr ? list : "");
      }(),
      WriteToHostDebugSink);
  return log;
}

// One call for the whole line: lines of several threads never mix.
void TDebugLog::Write(DebugArea area, std::string_view text) const {
  char prefix[64];
  const std::string_view name = DebugAreaName(area);
  std::snprintf(prefix, sizeof prefix, "wgqb %.3f %.*s: ", MonotonicSeconds(),
                static_cast<int>(name.size()), name.data());
  std::string line = prefix;
  line.append(text);
  line.push_back('\n');
  sink_(line);
}

std::string UrlForLog(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) {
    return std::string(url);
  }
  const auto authority = scheme + 3;
  const auto at = url.find('@', authority);
  if (at == std::string_view::npos || at > url.find('/', authority)) {
    return std::string(url);
  }
  return std::string(url.substr(0, authority)).append(url.substr(at + 1));
}

std::string CurrentExceptionText() {
  try {
    // Rethrowing needs an exception in flight; outside a catch block this ends the program.
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

void VerificationFailed(const char* condition, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "wgqb: VERIFY(%s) failed at %s:%d\n", condition, file, line);
  WriteToHostDebugSink(text);
  std::abort();
}
