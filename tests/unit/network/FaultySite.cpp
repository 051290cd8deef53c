/*
 * Gives a test a local URL whose server fails in one chosen way. The constructor sets up a server
 * that answers in full, a faulty one, or none at all for a refused connection, and Stop drops
 * whichever exists. TSiteDeadline watches a site from a thread of its own and stops it if the
 * deadline object is still alive when the patience runs out.
 */
#include "tests/unit/network/FaultySite.h"

#include <cstdio>

#include "tests/support/LocalPort.h"

namespace {

constexpr char kPath[] = "/resource";

THttpFault HttpFaultOf(TNetworkFault fault) {
  switch (fault) {
    case TNetworkFault::HeadersThenSilence:
      return THttpFault::HeadersThenSilence;
    case TNetworkFault::Trickle:
      return THttpFault::Trickle;
    case TNetworkFault::RedirectLoop:
      return THttpFault::RedirectLoop;
    case TNetworkFault::Oversized:
      return THttpFault::UnsizedBody;
    case TNetworkFault::ShortOfContentLength:
      return THttpFault::ShortOfContentLength;
    case TNetworkFault::ClosedMidBody:
      return THttpFault::ClosedMidBody;
    case TNetworkFault::NotFound:
      return THttpFault::NotFound;
    case TNetworkFault::ServerError:
      return THttpFault::ServerError;
    // Silent and SilentTlsHandshake both land here; they differ only in the scheme of the URL the
    // constructor builds.
    default:
      return THttpFault::Silent;
  }
}

std::unique_ptr<TLocalWebServer> ServeWhole(std::unique_ptr<TLocalWebServer> server,
                                            const std::string& body, const std::string& type) {
  // The handler keeps copies of the body and type, since it is called long after these references
  // may have ended.
  server->Routes().Get(".*", [body, type](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, type);
  });
  server->Start();
  return server;
}

}  // namespace

TFaultySite::TFaultySite(TNetworkFault fault, const std::string& body,
                         std::chrono::milliseconds tricklePause,
                         const TCertificateFiles& certificate, const std::string& contentType) {
  switch (fault) {
    case TNetworkFault::None:
      FHealthy = ServeWhole(std::make_unique<TLocalWebServer>(), body, contentType);
      FUrl = FHealthy->Url(kPath);
      return;
    case TNetworkFault::UntrustedCertificate:
      FHealthy =
          ServeWhole(std::make_unique<TLocalWebServer>(certificate.Certificate, certificate.Key),
                     body, contentType);
      FUrl = FHealthy->Url(kPath);
      return;
    case TNetworkFault::Refused:
      FUrl = "http://127.0.0.1:" + std::to_string(wgqb::testsupport::UnusedLocalPort()) + kPath;
      return;
    default:
      FFaulty =
          std::make_unique<TFaultyHttpServer>(HttpFaultOf(fault), body, tricklePause, contentType);
      FUrl = FFaulty->Url(kPath, fault == TNetworkFault::SilentTlsHandshake ? "https" : "http");
  }
}

// Resetting an empty pointer does nothing, so this works for each kind of site and may be called
// twice.
void TFaultySite::Stop() {
  FFaulty.reset();
  FHealthy.reset();
}

TSiteDeadline::TSiteDeadline(TFaultySite& site, std::chrono::steady_clock::duration patience)
    : FWatch([this, &site, patience] {
        std::unique_lock lock(FMutex);
        // False means the patience ran out with FEnding still unset. Testing the flag also covers
        // a notification sent before this wait began.
        if (!FEnded.wait_for(lock, patience, [this] { return FEnding; })) {
          site.Stop();
        }
      }) {}

TSiteDeadline::~TSiteDeadline() {
  {
    // Set under the lock, so the change cannot slip in between the watcher's test of the flag and
    // its sleep. The join then keeps the mutex and flag alive until the thread is done.
    std::lock_guard lock(FMutex);
    FEnding = true;
  }
  FEnded.notify_all();
  FWatch.join();
}

void ReportRowTime(const std::string& path, const std::string& row,
                   std::chrono::milliseconds took) {
  std::printf("network fault | %s | %s | %lld ms\n", path.c_str(), row.c_str(),
              static_cast<long long>(took.count()));
  std::fflush(stdout);
}
