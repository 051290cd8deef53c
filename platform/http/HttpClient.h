#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The schemes a GET may use, for its address and for every redirect.
namespace HttpScheme {
constexpr unsigned Http = 1;
constexpr unsigned Https = 2;
}  // namespace HttpScheme

// Limits of one GET, in terms that any HTTP client can honour (libcurl here,
// WinHTTP on Windows). The defaults make sure a stalled server can never hold
// a caller forever: the connection must stand within 15 s, and a transfer that
// moves less than one byte a second, averaged over 30 s, is abandoned (a
// silent line as much as a trickle).
struct THttpLimits {
  // Until the connection stands (name lookup, TCP and TLS).
  std::chrono::milliseconds ConnectTimeout{15000};
  // How long the transfer may move less than one byte a second.
  std::chrono::milliseconds StallTimeout{30000};
  // The whole transfer, redirects included; zero for no cap.
  std::chrono::milliseconds TotalTimeout{0};
  int MaxRedirects = 5;
  // The body's largest size in bytes; zero for no cap. A larger body (declared
  // or received) fails the GET.
  std::uint64_t MaxBodyBytes = 0;
  unsigned Schemes = HttpScheme::Http | HttpScheme::Https;
};

// Starts the HTTP client once. Call it on the main thread before a worker
// makes the first GET: the set-up (TLS included) must not be running on a
// worker when the process ends. Returns false when no client can be had.
bool HttpClientStartUp();

// The body of url, or nothing when the transfer fails, the final status is 400
// or more, or the body is larger than maxBytes (or the limits' cap).
std::optional<std::string> HttpGetToMemory(const std::string& url, std::size_t maxBytes,
                                           const THttpLimits& limits = {});

// Told how far a transfer is: the body bytes received so far and the size the
// server declared (0 while none is known). Returning false stops the transfer,
// which then fails. It runs on the transferring thread, often while data
// arrives and at least about once a second while none does, so a stop takes
// effect within about a second even on a stalled line.
using THttpProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

// Streams the body of url into target. The body is written to a temporary file
// in target's folder, named target's name followed by ".part" and a suffix,
// and renamed over target only when it arrived whole, so a failure (a stop by
// `progress` included) leaves no partial file and an existing target
// untouched.
bool HttpGetToFile(const std::string& url, const std::filesystem::path& target,
                   const THttpLimits& limits = {}, const THttpProgress& progress = {});
