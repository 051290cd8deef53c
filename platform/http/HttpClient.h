#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Limits of one GET. The defaults make sure a stalled server can never hold a
// caller forever: the connection must stand within 15 s, and a transfer that
// moves less than 1 byte/s for 30 s is abandoned.
struct THttpLimits {
  std::chrono::milliseconds ConnectTimeout{15000};
  long LowSpeedBytesPerSecond = 1;
  std::chrono::seconds LowSpeedTime{30};
  long MaxRedirects = 5;
  // For HttpGetToFile: the most body bytes it takes, 0 for no bound. A body
  // declared larger fails at once, one that grows larger fails as it does.
  std::uint64_t MaxBodyBytes = 0;
};

// Loads and sets up the HTTP library, once. Call it on the main thread before
// a worker makes the first GET: the set-up (TLS included) must not be running
// on a worker when the process ends. Returns false when the library is missing.
bool HttpClientStartUp();

// The body of url, or nothing when the transfer fails, the final status is 400
// or more, or the body is larger than maxBytes.
std::optional<std::string> HttpGetToMemory(const std::string& url, std::size_t maxBytes,
                                           const THttpLimits& limits = {});

// Told how far a transfer is: the body bytes received so far and the size the
// server declared (0 while none is known). Returning false stops the transfer,
// which then fails. It runs on the transferring thread, often while data
// arrives and at least about once a second while none does, so a stop takes
// effect within about a second even on a stalled line.
using THttpProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

// Streams the body of url into target. The body is written to a temporary file
// in target's folder and renamed over target only when it arrived whole, so a
// failure (a stop by `progress` included) leaves no partial file and an
// existing target untouched.
bool HttpGetToFile(const std::string& url, const std::filesystem::path& target,
                   const THttpLimits& limits = {}, const THttpProgress& progress = {});
