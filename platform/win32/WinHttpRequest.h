#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <winhttp.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
// A WinHTTP session or connection.
using TInternetHandle = std::unique_ptr<void, InternetHandleCloser>;

// Asked while an operation is pending, at least every WatchIntervalMs: false
// gives the operation up.
using TRequestWatch = std::function<bool()>;

// One GET on a session opened with WINHTTP_FLAG_ASYNC. Each step waits for the
// system's completion on the calling thread while asking the watch, so a step
// can be given up whatever the server does. Wine finishes a pending step
// before it lets a closed request go, so what the system's callbacks touch
// lives on its own until then, and the request returns at once.
class TWinHttpRequest {
 public:
  static constexpr unsigned WatchIntervalMs = 250;

  TWinHttpRequest(HINTERNET connection, const std::wstring& pathAndQuery, bool secure);
  ~TWinHttpRequest();
  TWinHttpRequest(const TWinHttpRequest&) = delete;
  TWinHttpRequest& operator=(const TWinHttpRequest&) = delete;

  bool Opened() const { return request_ != nullptr; }
  HINTERNET Handle() const { return request_; }

  // Sends the request and waits for the response's headers.
  bool Send(const TRequestWatch& watch);
  // The next piece of the body, empty at its end; nothing on a failure. It
  // stays valid until the next Read.
  std::optional<std::string_view> Read(const TRequestWatch& watch);

  DWORD Status() const;
  // A header's value; nothing when the response has none.
  std::optional<std::wstring> Header(DWORD query) const;

 private:
  struct TState;

  HINTERNET request_ = nullptr;
  TState* state_;
};
