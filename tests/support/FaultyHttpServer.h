#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/LoopbackServer.h"

// How a faulty server answers every request.
enum class THttpFault {
  // Accepts the connection and never answers.
  Silent,
  // Sends the headers of the body, then nothing.
  HeadersThenSilence,
  // Sends the headers, then the body one byte at a time with a pause before each.
  Trickle,
  // Redirects every request to its own address.
  RedirectLoop,
  // Sends the body without a declared length and closes: only the close ends it.
  UnsizedBody,
  // Declares one byte more than the body, sends the body and closes.
  ShortOfContentLength,
  // Announces the body as one chunk, sends half of it and closes.
  ClosedMidBody,
  // Answers 404 with the body.
  NotFound,
  // Answers 500 with the body.
  ServerError,
};

// A web server on 127.0.0.1 that fails every request in one way. A
// connection it holds ends when the client goes away or the server is
// destroyed.
class TFaultyHttpServer {
 public:
  TFaultyHttpServer(THttpFault fault, std::string body, std::chrono::milliseconds tricklePause,
                    std::string contentType = "application/octet-stream");

  // scheme is only a name here: the server speaks plain HTTP, so an https
  // client never gets its handshake answered.
  std::string Url(const std::string& path, const std::string& scheme = "http") const;

 private:
  void Serve(int connection);
  std::string ReadRequestPath(int connection) const;
  bool Send(int connection, std::string_view bytes) const;
  // Waits up to `pause`; false when the client went away or the server stops first.
  bool Pause(int connection, std::chrono::milliseconds pause) const;
  void Trickle(int connection) const;

  const THttpFault FFault;
  const std::string FBody;
  const std::chrono::milliseconds FTricklePause;
  const std::string FContentType;
  TLoopbackServer FServer{[this](int connection) { Serve(connection); }};
};
