#pragma once

#include <string>
#include <vector>

// The GETs that every HTTP client of the launcher fails, leaving nothing
// behind: one table for the test of each client. The test's web server on
// 127.0.0.1 answers these paths so:
//   /small     a short body
//   /missing   status 404             /failing  status 500
//   /loop      a redirect to itself   /hop/N    N more redirects, then /small
//   /silent    nothing at all, not even the headers
//   /stall     the headers and the first bytes of a declared 1000, then silence
//   /broken    1 MiB of a declared 4 MiB, then the connection closes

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
