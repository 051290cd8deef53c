#pragma once

#include "tools/demosite/Sessions.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// What every server's game page is: the game, the game at rest once drawn (nothing runs after
// its load), or the page that measures the client's frame rate.
enum class GamePageKind { kGame, kStill, kFrames };

struct DemoSiteOptions {
  // currentversion of the version file; this build's own version offers nothing newer.
  std::string offeredVersion = WGQB_VERSION;
  std::string upgradeRange;
  // The file served as the installer (404 when empty or unreadable) and the base64 signature
  // of its bytes that the version file carries.
  std::filesystem::path installer;
  std::string installerSignature;
  // Bytes per second at which the installer is sent, its length declared up
  // front, as a slow line delivers it; 0 sends it at once.
  std::size_t installerRate = 0;
  // The installer's bytes followed by more without end, of no declared size.
  bool endlessInstaller = false;
  GamePageKind gamePage = GamePageKind::kGame;
  // The sprites that the frame-rate page moves.
  int sprites = 400;
};

// The demo platform: the launcher's login and server-list page, the game pages, the portal
// pages, the version file and the installer. Every request is written to the log, one line each.
class DemoSite {
 public:
  static constexpr const char* kSessionCookie = "wgsid";

  DemoSite(DemoSiteOptions options, std::ostream& log);

  // Adds the site's routes and request log to the server.
  void Mount(httplib::Server& server);

 private:
  void LauncherPage(const httplib::Request& request, httplib::Response& response) const;
  void Login(const httplib::Request& request, httplib::Response& response);
  void Logout(const httplib::Request& request, httplib::Response& response);
  void Game(const httplib::Request& request, httplib::Response& response) const;
  void VersionFile(httplib::Response& response) const;
  void Installer(httplib::Response& response) const;
  std::optional<std::string> LoggedInAccount(const httplib::Request& request) const;
  void Log(const httplib::Request& request, const httplib::Response& response);

  DemoSiteOptions options_;
  Sessions sessions_;
  std::mutex logMutex_;
  std::ostream& log_;
};
