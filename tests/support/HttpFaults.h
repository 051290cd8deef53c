#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

// The GETs that every HTTP client of the launcher fails, leaving nothing
// behind: one table for the test of each client. The test's web server on
// 127.0.0.1 answers these paths so:
//   /small     a short body
//   /missing   status 404             /failing  status 500
//   /loop      a redirect to itself   /hop/N    N more redirects, then /small
//   /silent    nothing at all, not even the headers
//   /stall     the headers and the first bytes of a declared 1000, then silence
//   /broken    1 MiB of a declared 4 MiB, then the connection closes
//   /exact     a body of the size the test names
//   /slow      a body that takes longer than 100 ms

struct THttpFault {
  const char* What;
  std::string Url;
};

// url(scheme, path) names the test's server with that scheme, refusing(path)
// a port on 127.0.0.1 where nothing listens; fileUrl is a file: address of a
// file that exists.
template <typename FUrl, typename FRefusing>
std::vector<THttpFault> HttpFaults(const FUrl& url, const FRefusing& refusing,
                                   const std::string& fileUrl) {
  return {
      {"connection refused", refusing("/small")},
      {"status 404", url("http", "/missing")},
      {"status 500", url("http", "/failing")},
      {"redirect loop", url("http", "/loop")},
      {"six redirects", url("http", "/hop/5")},
      {"no answer at all", url("http", "/silent")},
      {"headers, then silence", url("http", "/stall")},
      {"connection closed before the declared end", url("http", "/broken")},
      {"no https handshake from a plain server", url("https", "/small")},
      {"not http", fileUrl},
  };
}

// The GETs that go past one limit each of `limits`: a path on the test's
// server and the limits that it exceeds. `body` is the size of /exact.
struct THttpLimitCase {
  const char* What;
  const char* Path;
  THttpLimits Limits;
};

inline std::vector<THttpLimitCase> HttpLimitCases(const THttpLimits& limits, std::size_t body) {
  using namespace std::chrono_literals;
  std::vector<THttpLimitCase> cases = {
      {"body over the cap", "/exact", limits},
      {"slower than the whole transfer may take", "/slow", limits},
      {"a scheme that is not allowed", "/small", limits},
      {"more redirects than allowed", "/hop/1", limits},
  };
  cases[0].Limits.MaxBodyBytes = body - 1;
  cases[1].Limits.TotalTimeout = 100ms;
  cases[2].Limits.Schemes = HttpScheme::Https;
  cases[3].Limits.MaxRedirects = 1;
  return cases;
}
