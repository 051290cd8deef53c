/*
 * Makes each asynchronous WinHTTP step look like a blocking call. Await marks a step pending,
 * starts it and sleeps until the status callback reports its end, asking the watch at intervals
 * whether to go on. Send comes first, then Status and Header, then Read until it gives an empty
 * piece. The state lives on the heap, apart from the request object, because WinHTTP may still
 * write and call back after the owner has given up.
 */
#include "platform/win32/WinHttpRequest.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/Debug.h"

// The completions of one request, shared with WinHTTP's threads. It ends
// itself when WinHTTP closes the request after its owner has left it.
struct TWinHttpRequest::TState {
  static void CALLBACK Completed(HINTERNET, DWORD_PTR context, DWORD status, void* info,
                                 DWORD length) {
    if (context != 0) {
      reinterpret_cast<TState*>(context)->Complete(status, info, length);
    }
  }

  // May run on a WinHTTP thread or inside the very call that started the step.
  void Complete(DWORD status, void* info, DWORD length) {
    std::unique_lock lock(mutex);
    switch (status) {
      case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        if (left) {
          // The lock must let go first, or its destructor would unlock a mutex already freed. This
          // is the handle's last callback, so nothing uses the state afterwards.
          lock.unlock();
          delete this;
        }
        return;
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        failed = true;
        dbgln_if(DebugArea::Http, "WinHTTP error ",
                 static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError);
        break;
      case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        bytes = *static_cast<DWORD*>(info);
        break;
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        // Here info is the buffer and length the bytes read, unlike above, where info points to
        // the count.
        bytes = length;
        break;
      case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        break;
      default:
        // Other notices, such as the handle's creation, must not end the wait.
        return;
    }
    pending = false;
    changed.notify_all();
  }

  // Starts an operation and waits for its completion; its byte count.
  std::optional<DWORD> Await(const std::function<BOOL()>& start, const TRequestWatch& watch) {
    {
      // Reset before the start, since a quick completion would otherwise be overwritten and the
      // wait never end. The lock is released again because the callback may come during start and
      // takes the same mutex.
      const std::lock_guard lock(mutex);
      pending = true;
      failed = false;
      bytes = 0;
    }
    if (!start()) {
      dbgln_if(DebugArea::Http, "WinHTTP refused a step: error ", GetLastError());
      return std::nullopt;
    }
    std::unique_lock lock(mutex);
    while (!changed.wait_for(lock, std::chrono::milliseconds(WatchIntervalMs),
                             [this] { return !pending; })) {
      // The watch runs the caller's code, so the callback must not be kept waiting for it.
      lock.unlock();
      const bool goOn = watch();
      lock.lock();
      // A step completed while the watch ran keeps its result even if the watch said stop.
      // Otherwise the step is abandoned while still running, and the request should be closed.
      if (!goOn && pending) {
        return std::nullopt;
      }
    }
    if (failed) {
      return std::nullopt;
    }
    return bytes;
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool pending = false;
  bool failed = false;
  // The owner has closed the request.
  bool left = false;
  DWORD bytes = 0;
  // WinHTTP writes into it until it lets go of the request.
  std::vector<char> buffer = std::vector<char>(256 * 1024);
};

TWinHttpRequest::TWinHttpRequest(HINTERNET connection, const std::wstring& pathAndQuery,
                                 bool secure)
    : request_(WinHttpOpenRequest(connection, L"GET", pathAndQuery.c_str(), nullptr,
                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                  secure ? WINHTTP_FLAG_SECURE : 0)),
      state_(new TState) {
  if (request_ == nullptr) {
    return;
  }
  auto context = reinterpret_cast<DWORD_PTR>(state_);
  if (!WinHttpSetOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) ||
      WinHttpSetStatusCallback(
          request_, TState::Completed,
          WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
          0) == WINHTTP_INVALID_STATUS_CALLBACK) {
    // Without context and callback no step could ever be seen to complete. The null handle tells
    // the destructor to delete the state itself.
    WinHttpCloseHandle(request_);
    request_ = nullptr;
  }
}

// A request that never opened, or never got its callback, has no callback to
// end its state.
TWinHttpRequest::~TWinHttpRequest() {
  if (request_ == nullptr) {
    delete state_;
    return;
  }
  {
    // Set before the close, whose closing callback may come at once and looks at it. The lock ends
    // before the close because that callback takes it too; after the close the state may be gone.
    const std::lock_guard lock(state_->mutex);
    state_->left = true;
  }
  WinHttpCloseHandle(request_);
}

// Sends, then waits for the headers. Both steps yield 0 bytes, which still counts as success: the
// test is whether there is a value.
bool TWinHttpRequest::Send(const TRequestWatch& watch) {
  const auto context = reinterpret_cast<DWORD_PTR>(state_);
  return state_->Await(
             [this, context] {
               return WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                         WINHTTP_NO_REQUEST_DATA, 0, 0, context);
             },
             watch) &&
         state_->Await([this] { return WinHttpReceiveResponse(request_, nullptr); }, watch);
}

// Waiting for data first lets a read end with what has arrived instead of
// waiting to fill the buffer.
std::optional<std::string_view> TWinHttpRequest::Read(const TRequestWatch& watch) {
  // No value means failure; 0 available is the end of the body and gives an empty piece.
  const std::optional<DWORD> available =
      state_->Await([this] { return WinHttpQueryDataAvailable(request_, nullptr); }, watch);
  if (!available || *available == 0) {
    return available ? std::optional<std::string_view>(std::string_view()) : std::nullopt;
  }
  // At most one buffer is read: of 300000 bytes available, 262144 come now and the rest with later
  // calls.
  const auto size = static_cast<DWORD>(std::min<std::size_t>(*available, state_->buffer.size()));
  const std::optional<DWORD> got = state_->Await(
      [this, size] { return WinHttpReadData(request_, state_->buffer.data(), size, nullptr); },
      watch);
  if (!got) {
    return std::nullopt;
  }
  // The view points into the shared buffer and holds only until the next Read.
  return std::string_view(state_->buffer.data(), *got);
}

DWORD TWinHttpRequest::Status() const {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return status;
}

// Asks twice, for the size and then the text. Sizes are in bytes, the first with the terminator,
// the second without: "/a" reports 6, then 4, giving 2 characters.
std::optional<std::wstring> TWinHttpRequest::Header(DWORD query) const {
  DWORD size = 0;
  WinHttpQueryHeaders(request_, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                      &size, WINHTTP_NO_HEADER_INDEX);
  // A missing header fails with another error and ends here.
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
    return std::nullopt;
  }
  std::vector<wchar_t> value(size / sizeof(wchar_t) + 1);
  if (!WinHttpQueryHeaders(request_, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return std::wstring(value.data(), size / sizeof(wchar_t));
}
