// Downloads a 256 MiB installer from a web server on 127.0.0.1 with the
// launcher's HTTP client and with the curl command, and prints the throughput
// of both and the launcher's peak memory growth during its downloads.
// The server runs in a child process so that its memory is not counted.

#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kInstallerBytes = 256 * kMiB;
constexpr int kRounds = 3;

std::filesystem::path MakeScratchFolder() {
  // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder it
  // created.
  std::string pattern = (std::filesystem::temp_directory_path() / "wgqb-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch folder");
  }
  return pattern;
}

void WriteInstaller(const std::filesystem::path& path) {
  std::vector<char> block(kMiB);
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::ofstream file(path, std::ios::binary);
  // The block size divides the total exactly, 256 blocks of 1 MiB, so the file has precisely the
  // length that Serve announces and main checks.
  for (std::size_t written = 0; written < kInstallerBytes; written += block.size()) {
    std::generate(block.begin(), block.end(), [&] { return static_cast<char>(random()); });
    file.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

// Serves the file from disk in pieces, the way a download host would.
[[noreturn]] void Serve(httplib::Server& server, const std::filesystem::path& installer) {
  server.Get("/Setup_tolu9rvk", [installer](const httplib::Request&, httplib::Response& response) {
    // Each request opens its own stream; the shared pointer in the provider keeps it open until
    // the response is done.
    auto file = std::make_shared<std::ifstream>(installer, std::ios::binary);
    response.set_content_provider(
        kInstallerBytes, "application/octet-stream",
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          // length is what the server still wants, so a piece is at most 256 KiB; the server calls
          // again with a higher offset until the announced size has been sent.
          std::vector<char> piece(std::min<std::size_t>(length, 256 * 1024));
          file->seekg(static_cast<std::streamoff>(offset));
          file->read(piece.data(), static_cast<std::streamsize>(piece.size()));
          return sink.write(piece.data(), static_cast<std::size_t>(file->gcount()));
        });
  });
  server.listen_after_bind();
  // Leaves the forked child without returning into main's code and without running exit handlers
  // or flushing stdio buffers copied from the parent.
  _exit(0);
}

// A /proc/self/status figure in KiB.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      // In a line such as "VmRSS:    5120 kB", stol skips the blanks and stops at the unit, giving
      // 5120. A field that is not there gives -1.
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return -1;
}

void ResetPeakRss() {
  // Writing 5 makes the kernel set the peak, VmHWM, back to the current resident size; otherwise
  // the peak could date from before the downloads.
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Keeps the fastest round, the one least disturbed by other load. A single failed round ends the
// whole measurement with an exception.
template <class Download>
double BestSeconds(Download download) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto started = std::chrono::steady_clock::now();
    if (!download()) {
      throw std::runtime_error("a download failed");
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  return best;
}

double MiBPerSecond(double seconds) {
  // 256 MiB in 0.5 s gives 512 MiB/s.
  return kInstallerBytes / double(kMiB) / seconds;
}

}  // namespace

int main() {
  const std::filesystem::path scratch = MakeScratchFolder();
  const std::filesystem::path installer = scratch / "served";
  WriteInstaller(installer);

  httplib::Server server;
  // Bound before the fork, so the parent knows the port and the child inherits the socket.
  const int port = server.bind_to_any_port("127.0.0.1");
  const pid_t serverProcess = fork();
  if (serverProcess == 0) {
    Serve(server, installer);
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/Setup_tolu9rvk";
  const std::filesystem::path curlCopy = scratch / "curl-copy";
  const std::filesystem::path launcherCopy = scratch / "Setup_tolu9rvk";

  // With -f curl exits with an error on an HTTP error status, which BestSeconds then sees as a
  // failed download.
  const std::string curlCommand = "curl -sf -o '" + curlCopy.string() + "' '" + url + "'";
  const double curlSeconds = BestSeconds([&] { return std::system(curlCommand.c_str()) == 0; });

  // The order counts: the baseline first, then the reset, then the downloads, and the peak last.
  // The growth is the peak less this baseline, over all rounds together.
  const long rssBeforeKiB = StatusKiB("VmRSS");
  ResetPeakRss();
  const double launcherSeconds = BestSeconds([&] { return HttpGetToFile(url, launcherCopy); });
  const long peakKiB = StatusKiB("VmHWM");
  const bool identical = std::filesystem::file_size(launcherCopy) == kInstallerBytes;

  // The server does not stop by itself, so it is ended and reaped before its file is removed.
  kill(serverProcess, SIGTERM);
  waitpid(serverProcess, nullptr, 0);
  std::filesystem::remove_all(scratch);

  std::printf("installer: %zu MiB from 127.0.0.1, best of %d rounds each\n", kInstallerBytes / kMiB,
              kRounds);
  std::printf("curl command:     %6.2f s  %8.1f MiB/s\n", curlSeconds, MiBPerSecond(curlSeconds));
  // The share of curl's throughput is the inverse ratio of the times: 0.4 s for curl and 0.5 s for
  // the launcher make 80%.
  std::printf("launcher client:  %6.2f s  %8.1f MiB/s  (%.0f%% of curl; target at least 90%%)\n",
              launcherSeconds, MiBPerSecond(launcherSeconds),
              100.0 * curlSeconds / launcherSeconds);
  std::printf("launcher peak RSS growth while downloading: %.1f MiB (target under 16 MiB)\n",
              (peakKiB - rssBeforeKiB) / 1024.0);
  std::printf("download complete: %s\n", identical ? "yes" : "NO");
  std::ifstream load("/proc/loadavg");
  std::string loadavg;
  std::getline(load, loadavg);
  std::printf("machine load while measuring: %s\n", loadavg.c_str());
  return identical ? 0 : 1;
}
