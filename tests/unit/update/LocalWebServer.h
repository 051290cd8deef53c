#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// A web server on 127.0.0.1 for one test: add routes to Routes(), then Start().
// Handlers that keep a connection open (stalls) should watch Stopping().
class TLocalWebServer {
 public:
  TLocalWebServer() : FServer(std::make_unique<httplib::Server>()), FScheme("http") { Bind(); }
  // Serves HTTPS with the given PEM certificate and key.
  TLocalWebServer(const std::string& certificate, const std::string& key)
      : FServer(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
        FScheme("https") {
    Bind();
  }
  ~TLocalWebServer() {
    FStopping = true;
    FServer->stop();
    if (FThread.joinable()) {
      FThread.join();
    }
  }
  TLocalWebServer(const TLocalWebServer&) = delete;
  TLocalWebServer& operator=(const TLocalWebServer&) = delete;

  httplib::Server& Routes() { return *FServer; }
  void Start() {
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    while (!FServer->is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool Stopping() const { return FStopping; }
  std::string Url(const std::string& path) const {
    return FScheme + "://127.0.0.1:" + std::to_string(FPort) + path;
  }

 private:
  void Bind() { FPort = FServer->bind_to_any_port("127.0.0.1"); }

  std::unique_ptr<httplib::Server> FServer;
  std::string FScheme;
  int FPort = 0;
  std::atomic<bool> FStopping = false;
  std::thread FThread;
};

// A URL on 127.0.0.1 where nothing listens: the port was free a moment ago.
inline std::string RefusingUrl(const std::string& path) {
  httplib::Server probe;
  const int port = probe.bind_to_any_port("127.0.0.1");
  probe.stop();
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Sends nothing, not even the headers, until the client gives up or the
// server stops.
inline void ServeSilence(TLocalWebServer& server, const std::string& path) {
  server.Routes().Get(path, [&server](const httplib::Request&, httplib::Response&) {
    while (!server.Stopping()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

// Sends the first bytes of a body of declaredLength, then nothing more until
// the client gives up or the server stops.
inline void ServeStall(TLocalWebServer& server, const std::string& path,
                       std::size_t declaredLength) {
  server.Routes().Get(
      path, [&server, declaredLength](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            declaredLength, "application/octet-stream",
            [&server](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              if (offset == 0) {
                return sink.write("[version]\n", 10);
              }
              while (!server.Stopping() && sink.is_writable()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              return false;
            });
      });
}

// Sends the first sentBytes of a body of declaredLength, then breaks the connection.
inline void ServeBrokenBody(TLocalWebServer& server, const std::string& path,
                            std::size_t declaredLength, std::size_t sentBytes) {
  server.Routes().Get(
      path, [declaredLength, sentBytes](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            declaredLength, "application/octet-stream",
            [sentBytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              if (offset >= sentBytes) {
                return false;
              }
              const std::string part(sentBytes - offset, 'x');
              return sink.write(part.data(), part.size());
            });
      });
}

// Sends body in chunks of chunkBytes with a pause before each, its length
// declared up front, as a slow line delivers it. The body is read when the
// request comes.
inline void ServeSlowly(TLocalWebServer& server, const std::string& path,
                        std::function<std::string()> body, std::size_t chunkBytes,
                        std::chrono::milliseconds pause) {
  server.Routes().Get(path, [&server, body, chunkBytes, pause](const httplib::Request&,
                                                               httplib::Response& response) {
    auto bytes = std::make_shared<const std::string>(body());
    response.set_content_provider(
        bytes->size(), "application/octet-stream",
        [&server, bytes, chunkBytes, pause](std::size_t offset, std::size_t,
                                            httplib::DataSink& sink) {
          std::this_thread::sleep_for(pause);
          const std::size_t size = std::min(chunkBytes, bytes->size() - offset);
          return !server.Stopping() && sink.write(bytes->data() + offset, size);
        });
  });
}

struct TCertificateFiles {
  std::string Certificate;
  std::string Key;
};

// A certificate for 127.0.0.1, with its key, that no authority vouches for;
// the PEM files are made in folder.
inline TCertificateFiles MakeUnvouchedCertificate(const std::filesystem::path& folder) {
  const TCertificateFiles files{(folder / "certificate.pem").string(),
                                (folder / "key.pem").string()};
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      files.Key + "' -out '" + files.Certificate + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("openssl made no certificate");
  }
  return files;
}
