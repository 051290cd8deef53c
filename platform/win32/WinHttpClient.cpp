// The HTTP client of the Windows host, over WinHTTP in its asynchronous mode:
// each step is awaited on the calling thread, which meanwhile keeps the
// limits and reports progress, so no server can hold a GET past them.
#include "platform/http/HttpClient.h"

#include "platform/win32/WinApi.h"

// After windows.h, which they rest on.
#include <shlwapi.h>
#include <winhttp.h>

#include <algorithm>
#include <vector>

#include "platform/Debug.h"
#include "platform/win32/FileBeside.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinHttpRequest.h"

namespace {

using Clock = std::chrono::steady_clock;

// The whole transfer's deadline, and the stall rule: less than one byte a
// second over the stall time ends it.
class TTransferClock {
 public:
  // Both limits run from construction. A total of zero or less means no deadline, which leaves the
  // stall rule alone to end a transfer.
  explicit TTransferClock(const THttpLimits& limits)
      : stall_(limits.StallTimeout),
        deadline_(limits.TotalTimeout.count() > 0 ? Clock::now() + limits.TotalTimeout
                                                  : Clock::time_point::max()) {}

  void Received(std::uint64_t bytes) { windowBytes_ += bytes; }

  // Judges the stall once per window: until the stall time has passed the answer is yes, then the
  // bytes counted must reach the whole seconds of that time. With 30 s, 29 bytes end the transfer,
  // while 30 open a new window with the count at zero. Time spent waiting for headers counts as
  // well.
  bool WithinLimits() {
    const Clock::time_point now = Clock::now();
    if (now >= deadline_) {
      dbgln_if(DebugArea::Http, "the transfer took longer than allowed");
      return false;
    }
    if (now - windowStart_ < stall_) {
      return true;
    }
    // Whole seconds are rounded down, so 1500 ms asks for 1 byte; the floor of 1 keeps a stall
    // time below a second from accepting silence.
    const auto bytesNeeded =
        std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::seconds>(stall_).count());
    if (windowBytes_ < static_cast<std::uint64_t>(bytesNeeded)) {
      dbgln_if(DebugArea::Http, "the transfer stalled");
      return false;
    }
    windowStart_ = now;
    windowBytes_ = 0;
    return true;
  }

 private:
  const std::chrono::milliseconds stall_;
  const Clock::time_point deadline_;
  Clock::time_point windowStart_ = Clock::now();
  std::uint64_t windowBytes_ = 0;
};

struct TUrlParts {
  std::wstring Host;
  INTERNET_PORT Port = 0;
  std::wstring PathAndQuery;
  bool Secure = false;
};

// Nothing for an address that is no http or https address of the schemes allowed.
std::optional<TUrlParts> CrackUrl(const std::wstring& address, unsigned schemes) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks WinHTTP for pointers into the address itself, so the
  // parts hold no text of their own and are copied before returning.
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) {
    return std::nullopt;
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  // A scheme other than http and https becomes 0, which matches no mask and is refused below.
  const unsigned scheme = secure                                  ? HttpScheme::Https
                          : parts.nScheme == INTERNET_SCHEME_HTTP ? HttpScheme::Http
                                                                  : 0;
  if ((scheme & schemes) == 0 || parts.dwHostNameLength == 0) {
    return std::nullopt;
  }
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path += std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  // The extra part holds both query and fragment, and a fragment is not sent to a server: "/a"
  // with "?b=1#c" gives "/a?b=1". Without a '#', find returns npos and the whole path stays.
  path = path.substr(0, path.find(L'#'));
  return TUrlParts{std::wstring(parts.lpszHostName, parts.dwHostNameLength), parts.nPort,
                   path.empty() ? L"/" : path, secure};
}

// Longer addresses than the shell's own limit (2083) are refused.
constexpr DWORD kLongestUrl = 8192;

// Makes a Location, relative or absolute, into a full address. The size goes in as the buffer's
// capacity with the terminator and comes back as the length without it.
std::optional<std::wstring> Resolve(const std::wstring& base, const std::wstring& location) {
  std::vector<wchar_t> combined(kLongestUrl + 1);
  auto size = static_cast<DWORD>(combined.size());
  if (FAILED(UrlCombineW(base.c_str(), location.c_str(), combined.data(), &size, 0))) {
    return std::nullopt;
  }
  return std::wstring(combined.data(), size);
}

// The five are treated alike, since the request is a GET before and after. Any other status goes
// to Receive.
bool IsRedirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Nothing when the header is missing or is not purely digits. The check comes before stoull, which
// would take "-1" as a huge number and "12x" as 12.
std::optional<std::uint64_t> DeclaredLength(const TWinHttpRequest& request) {
  const std::optional<std::wstring> header = request.Header(WINHTTP_QUERY_CONTENT_LENGTH);
  if (!header || header->empty() || !std::all_of(header->begin(), header->end(), [](wchar_t c) {
        return c >= L'0' && c <= L'9';
      })) {
    return std::nullopt;
  }
  return std::stoull(*header);
}

// Redirects are followed here, not by WinHTTP, so that each one meets the
// schemes allowed and counts towards the limit.
void KeepRedirectsAndSilenceHere(const TWinHttpRequest& request, const THttpLimits& limits) {
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(request.Handle(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
  // Without it Wine waits for the response's headers for ever.
  auto stall = static_cast<DWORD>(limits.StallTimeout.count());
  WinHttpSetOption(request.Handle(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &stall, sizeof stall);
}

// False ends the transfer. An exception from the callback is logged and counts as false, so it
// does not pass through the WinHTTP steps; an empty callback lets the transfer go on.
bool Report(const THttpProgress& progress, std::uint64_t received, std::uint64_t total) {
  if (!progress) {
    return true;
  }
  try {
    return progress(received, total);
  } catch (...) {
    dbgln_if(DebugArea::Http, "the progress report failed: ", CurrentExceptionText());
    return false;
  }
}

using TBodySink = std::function<bool(std::string_view piece)>;

// One GET with its redirects. The clock and the byte count belong to the object, not to a single
// request, so a chain of redirects shares one deadline; an object serves one Run.
class TGet {
 public:
  TGet(const THttpLimits& limits, std::uint64_t cap, const THttpProgress& progress)
      : limits_(limits), cap_(cap), progress_(progress), clock_(limits) {}

  bool Run(const std::string& url, const TBodySink& sink) {
    const TInternetHandle session(WinHttpOpen(L"wgqb", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                              WINHTTP_FLAG_ASYNC));
    if (!session) {
      return false;
    }
    const auto connect = static_cast<int>(limits_.ConnectTimeout.count());
    const auto stall = static_cast<int>(limits_.StallTimeout.count());
    // The order is resolve, connect, send, receive: the first two share the connect limit, the
    // last two the stall limit.
    WinHttpSetTimeouts(session.get(), connect, connect, stall, stall);
    std::wstring address = WideFromUtf8(url);
    // With MaxRedirects at 5, hops 0 to 4 may each lead on, and a redirect answering hop 5 is
    // refused. Connection and request are closed at the end of each pass, request first; the
    // session serves them all.
    for (int hop = 0;; ++hop) {
      const std::optional<TUrlParts> parts = CrackUrl(address, limits_.Schemes);
      // Each hop is checked anew, so a redirect from https to http fails when only https is
      // allowed.
      if (!parts) {
        dbgln_if(DebugArea::Http, "GET ", UrlForLog(Utf8FromWide(address)), ": not allowed");
        return false;
      }
      const TInternetHandle connection(
          WinHttpConnect(session.get(), parts->Host.c_str(), parts->Port, 0));
      if (!connection) {
        return false;
      }
      TWinHttpRequest request(connection.get(), parts->PathAndQuery, parts->Secure);
      if (!request.Opened()) {
        return false;
      }
      KeepRedirectsAndSilenceHere(request, limits_);
      if (!request.Send(Watch())) {
        return false;
      }
      const DWORD status = request.Status();
      if (!IsRedirect(status)) {
        return Receive(request, status, sink);
      }
      const std::optional<std::wstring> location = request.Header(WINHTTP_QUERY_LOCATION);
      // Resolved against the address of this hop, not the first one, so a relative Location stays
      // right after a change of host.
      const std::optional<std::wstring> next =
          location ? Resolve(address, *location) : std::nullopt;
      if (hop >= limits_.MaxRedirects || !next) {
        dbgln_if(DebugArea::Http, "GET ", UrlForLog(url), ": too many redirects");
        return false;
      }
      address = *next;
    }
  }

 private:
  // Called on the waiting thread between WinHTTP's completions. The clock is asked first, so no
  // progress is reported once a limit has passed. It holds this object's pointer and must not
  // outlive it.
  TRequestWatch Watch() {
    return [this] { return clock_.WithinLimits() && Report(progress_, received_, total_); };
  }

  bool Receive(TWinHttpRequest& request, DWORD status, const TBodySink& sink) {
    // Status 0 means that the status could not be read.
    if (status == 0 || status >= 400) {
      dbgln_if(DebugArea::Http, "GET failed: status ", status);
      return false;
    }
    const std::optional<std::uint64_t> declared = DeclaredLength(request);
    // Refuses an oversized body before reading any of it. A cap of 0 means no cap here.
    if (declared && cap_ > 0 && *declared > cap_) {
      dbgln_if(DebugArea::Http, "the body of ", *declared, " bytes is over the cap");
      return false;
    }
    // Progress sees a total of 0 when the length is unknown.
    total_ = declared.value_or(0);
    while (true) {
      const std::optional<std::string_view> piece = request.Read(Watch());
      if (!piece) {
        return false;
      }
      // An empty piece is the end of the body; a failed read has no value and was handled above.
      if (piece->empty()) {
        break;
      }
      received_ += piece->size();
      clock_.Received(piece->size());
      // The cap is tested before the sink, so bytes beyond it are not stored. Clock and progress
      // are asked again here because a read that completes at once never calls the watch.
      if ((cap_ > 0 && received_ > cap_) || !sink(*piece) || !clock_.WithinLimits() ||
          !Report(progress_, received_, total_)) {
        return false;
      }
    }
    // A connection closed before the declared end is a body cut short.
    return !declared || received_ == *declared;
  }

  const THttpLimits limits_;
  const std::uint64_t cap_;
  const THttpProgress progress_;
  TTransferClock clock_;
  std::uint64_t received_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace

bool HttpClientStartUp() {
  return WinHttpCheckPlatform() != FALSE;
}

std::optional<std::string> HttpGetToMemory(const std::string& url, std::size_t maxBytes,
                                           const THttpLimits& limits) {
  // The smaller of the two limits wins: 1000 from the caller and 400 in the limits give 400. A
  // MaxBodyBytes of 0 leaves the caller's.
  std::uint64_t cap = maxBytes;
  if (limits.MaxBodyBytes > 0) {
    cap = std::min(cap, limits.MaxBodyBytes);
  }
  std::string body;
  TGet get(limits, cap, {});
  const bool received = get.Run(url, [&](std::string_view piece) {
    // The body never exceeds the cap, so the subtraction cannot wrap. It also makes a cap of 0
    // accept only an empty body, though TGet takes 0 as no cap.
    if (piece.size() > cap - body.size()) {
      return false;
    }
    body.append(piece);
    return true;
  });
  if (!received) {
    return std::nullopt;
  }
  return body;
}

// The body goes to a temporary file beside the target and takes its name only when complete, so a
// failed transfer leaves an earlier target as it was.
bool HttpGetToFile(const std::string& url, const std::filesystem::path& target,
                   const THttpLimits& limits, const THttpProgress& progress) {
  std::wstring temporary;
  // Named like the target, then ".part", so that what a killed transfer
  // leaves is known as a broken-off download.
  TKernelHandle file = CreateFileBeside(target.wstring(), temporary);
  if (!file) {
    dbgln_if(DebugArea::Http, "cannot create a file beside ", target, ": error ", GetLastError());
    return false;
  }
  TGet get(limits, limits.MaxBodyBytes, progress);
  // The flush belongs to success: data that could not reach the disk must not replace the target.
  const bool received = get.Run(url, [&](std::string_view piece) {
    return WriteAll(file.get(), piece);
  }) && FlushFileBuffers(file.get());
  // Closed before the move or the delete, either of which an open handle could block.
  file.reset();
  if (!received || !MoveFileExW(temporary.c_str(), target.wstring().c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}
