/*
 * Thins out progress reports by time and works out the rate from the same kept samples, so a
 * dropped report affects neither.
 */
#include "windows/DownloadProgress.h"

std::optional<TDownloadProgress> TProgressPacer::Take(std::uint64_t received, std::uint64_t total,
                                                      TClock::time_point now) {
  // The count starts again when the transfer does (a redirect): so does the rate.
  if (!FSamples.empty() && received < FSamples.back().Received) {
    FSamples.clear();
  }
  const bool completes = !FCompleted && total > 0 && received >= total;
  const bool due = FSamples.empty() || now - FSamples.back().Time >= kInterval;
  if (!due && !completes) {
    return std::nullopt;
  }
  FCompleted = FCompleted || completes;
  FSamples.push_back({now, received});
  // The oldest sample goes only once the next is itself 2 s old, so the rate still covers the full
  // span: with samples every 250 ms, the one at 0 goes at 2250.
  while (FSamples.size() > 2 && now - FSamples[1].Time >= kRateSpan) {
    FSamples.pop_front();
  }
  return TDownloadProgress{received, total, Rate()};
}

double TProgressPacer::Rate() const {
  const TSample& oldest = FSamples.front();
  const TSample& newest = FSamples.back();
  const std::chrono::duration<double> span = newest.Time - oldest.Time;
  if (span.count() <= 0) {
    return 0;
  }
  return static_cast<double>(newest.Received - oldest.Received) / span.count();
}
