#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

// How far the installer download is.
struct TDownloadProgress {
  std::uint64_t Received = 0;
  // The size the server declared; 0 while none is known.
  std::uint64_t Total = 0;
  // Measured over the last two seconds or so; 0 until two reports are apart.
  double BytesPerSecond = 0;

  bool operator==(const TDownloadProgress&) const = default;
};

// Chooses which of a transfer's many progress reports go on to the window:
// the first, then at most one per interval, and the one that completes the
// declared size. It measures the rate from the reports it lets through.
class TProgressPacer {
 public:
  using TClock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{250};
  static constexpr std::chrono::milliseconds kRateSpan{2000};

  // The report to pass on now, or nothing when the last one is too recent.
  std::optional<TDownloadProgress> Take(std::uint64_t received, std::uint64_t total,
                                        TClock::time_point now);

 private:
  struct TSample {
    TClock::time_point Time;
    std::uint64_t Received = 0;
  };

  double Rate() const;

  // The reports passed on within the rate span, oldest first.
  std::deque<TSample> FSamples;
  bool FCompleted = false;
};
