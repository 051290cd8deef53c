#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/FaultyHttpServer.h"
#include "tests/unit/update/LocalWebServer.h"

// The ways a fetch meets the network, each a row of the fault tables.
enum class TNetworkFault {
  None,
  Refused,
  Silent,
  SilentTlsHandshake,
  HeadersThenSilence,
  Trickle,
  RedirectLoop,
  Oversized,
  ShortOfContentLength,
  ClosedMidBody,
  UntrustedCertificate,
  NotFound,
  ServerError,
};

struct TFaultRow {
  const char* Name;
  TNetworkFault Fault;
};

// Every fault; None, the healthy server, is not among them.
inline constexpr TFaultRow kFaultRows[] = {
    {"connection refused", TNetworkFault::Refused},
    {"no answer at all", TNetworkFault::Silent},
    {"TLS handshake never answered", TNetworkFault::SilentTlsHandshake},
    {"headers then silence", TNetworkFault::HeadersThenSilence},
    {"trickle of one byte every few seconds", TNetworkFault::Trickle},
    {"redirect loop", TNetworkFault::RedirectLoop},
    {"body over the cap, no length declared", TNetworkFault::Oversized},
    {"Content-Length one byte longer than the body", TNetworkFault::ShortOfContentLength},
    {"closed mid-body", TNetworkFault::ClosedMidBody},
    {"TLS with an untrusted certificate", TNetworkFault::UntrustedCertificate},
    {"status 404", TNetworkFault::NotFound},
    {"status 500", TNetworkFault::ServerError},
};

// A server on 127.0.0.1 that serves one body, at any path, failing in one
// way; the oversized row expects a body that is over the cap already.
class TFaultySite {
 public:
  TFaultySite(TNetworkFault fault, const std::string& body, std::chrono::milliseconds tricklePause,
              const TCertificateFiles& certificate,
              const std::string& contentType = "application/octet-stream");

  const std::string& Url() const { return FUrl; }
  // Ends every connection and serves no more.
  void Stop();

 private:
  std::unique_ptr<TFaultyHttpServer> FFaulty;
  std::unique_ptr<TLocalWebServer> FHealthy;
  std::string FUrl;
};

// Stops a site once `patience` has passed, unless the deadline ends first: a
// fetch that would hang then ends, late, and its row fails instead of
// holding the test.
class TSiteDeadline {
 public:
  TSiteDeadline(TFaultySite& site, std::chrono::steady_clock::duration patience);
  ~TSiteDeadline();
  TSiteDeadline(const TSiteDeadline&) = delete;
  TSiteDeadline& operator=(const TSiteDeadline&) = delete;

 private:
  std::mutex FMutex;
  std::condition_variable FEnded;
  bool FEnding = false;
  std::thread FWatch;
};

// Prints how long a row took, for the table of observed times.
void ReportRowTime(const std::string& path, const std::string& row, std::chrono::milliseconds took);
