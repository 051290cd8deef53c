// wgqb-demosite: the demo game platform on 127.0.0.1, for the run command and the tests.
//
//   wgqb-demosite [--port N] [--port-file FILE] [--log FILE]
//                 [--offer-update VERSION] [--upgrade-range LIST]
//                 [--installer FILE] [--signature BASE64] [--installer-rate BYTES_PER_SECOND]
//                 [--installer-body whole|endless] [--game-page game|still|frames] [--sprites N]
//
// --port 0 (the default) takes a free port; the port is printed on the first line of standard
// output and written to --port-file. Requests are logged to --log, else to standard output.
// The version file offers nothing newer than this build unless --offer-update names a version.
// The installer defaults to demosite/Setup_XLWG.exe beside this program; --installer-rate
// sends it slowly, so that the launcher's download progress can be watched; --installer-body
// endless sends the installer's bytes and then more without end, of no declared size, as a
// hostile or broken server might. --game-page makes every server's game page the game at rest
// (still) or the frame-rate page (frames) moving --sprites sprites (400 unless given), for the
// benchmarks.
#include "tools/demosite/DemoSite.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

struct CommandLine {
  int port = 0;
  std::string portFile;
  std::string logFile;
  DemoSiteOptions site;
};

std::optional<GamePageKind> ParseGamePage(const std::string& name) {
  if (name == "game") {
    return GamePageKind::kGame;
  }
  if (name == "still") {
    return GamePageKind::kStill;
  }
  if (name == "frames") {
    return GamePageKind::kFrames;
  }
  return std::nullopt;
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  line.site.installer =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "demosite" / "Setup_XLWG.exe";
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (option == "--port") {
      line.port = std::atoi(value.c_str());
    } else if (option == "--port-file") {
      line.portFile = value;
    } else if (option == "--log") {
      line.logFile = value;
    } else if (option == "--offer-update") {
      line.site.offeredVersion = value;
    } else if (option == "--upgrade-range") {
      line.site.upgradeRange = value;
    } else if (option == "--installer") {
      line.site.installer = value;
    } else if (option == "--signature") {
      line.site.installerSignature = value;
    } else if (option == "--installer-rate") {
      line.site.installerRate = std::strtoul(value.c_str(), nullptr, 10);
    } else if (option == "--installer-body" && (value == "whole" || value == "endless")) {
      line.site.endlessInstaller = value == "endless";
    } else if (option == "--sprites" && std::atoi(value.c_str()) > 0) {
      line.site.sprites = std::atoi(value.c_str());
    } else if (const auto kind = ParseGamePage(value); option == "--game-page" && kind) {
      line.site.gamePage = *kind;
    } else {
      return std::nullopt;
    }
  }
  return line;
}

// Stops the server on SIGINT or SIGTERM; the signals are taken by this thread alone.
std::thread StopOnSignal(httplib::Server& server, sigset_t signals) {
  return std::thread([&server, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = ParseCommandLine(argc, argv);
  if (!line) {
    std::cerr << "usage: wgqb-demosite [--port N] [--port-file FILE] [--log FILE] "
                 "[--offer-update VERSION] [--upgrade-range LIST] [--installer FILE] "
                 "[--signature BASE64] [--installer-rate BYTES_PER_SECOND] "
                 "[--installer-body whole|endless] [--game-page game|still|frames] [--sprites N]\n";
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::ofstream logFile;
  if (!line->logFile.empty()) {
    logFile.open(line->logFile, std::ios::app);
  }
  std::ostream& log = line->logFile.empty() ? std::cout : logFile;

  httplib::Server server;
  DemoSite site(line->site, log);
  site.Mount(server);
  const int port = line->port == 0
                       ? server.bind_to_any_port("127.0.0.1")
                       : (server.bind_to_port("127.0.0.1", line->port) ? line->port : -1);
  if (port <= 0) {
    std::cerr << "wgqb-demosite: cannot listen on 127.0.0.1:" << line->port << "\n";
    return 1;
  }
  std::cout << port << std::endl;
  if (!line->portFile.empty()) {
    const std::string temporary = line->portFile + ".tmp";
    std::ofstream(temporary) << port << "\n";
    std::filesystem::rename(temporary, line->portFile);
  }
  std::thread stopper = StopOnSignal(server, signals);
  server.listen_after_bind();
  stopper.join();
  return 0;
}
