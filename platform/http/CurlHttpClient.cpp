// The HTTP client of the Linux host, over libcurl.

#include "platform/http/HttpClient.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/Debug.h"
#include "platform/http/CurlLibrary.h"

namespace {

struct CurlEasyDeleter {
  // A handle exists only if the library loaded, so Curl() is not null here.
  void operator()(CURL* handle) const { Curl()->EasyCleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr long kReceiveBufferBytes = 256 * 1024;

// libcurl's list of the schemes allowed.
const char* SchemeList(unsigned schemes) {
  switch (schemes & (HttpScheme::Http | HttpScheme::Https)) {
    case HttpScheme::Http:
      return "http";
    case HttpScheme::Https:
      return "https";
    case HttpScheme::Http | HttpScheme::Https:
      return "http,https";
    default:
      return "";
  }
}

// libcurl counts the low-speed time in whole seconds.
long WholeSecondsUp(std::chrono::milliseconds time) {
  // Rounded up: 1500 ms becomes 2 s. Rounding down would turn 500 ms into 0, which switches
  // libcurl's stall check off.
  return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(time).count());
}

// Sets what both kinds of download share; the caller adds where the body goes. Null means the
// library or a handle could not be had.
CurlEasy MakeGet(const std::string& url, const THttpLimits& limits) {
  const TCurlLibrary* library = Curl();
  if (library == nullptr) {
    return nullptr;
  }
  CurlEasy curl(library->EasyInit());
  if (!curl) {
    dbgln_if(DebugArea::Http, "GET ", UrlForLog(url), " not started: no transfer handle");
    return curl;
  }
  CURL* handle = curl.get();
  const auto setopt = library->EasySetopt;
  // The function is variadic, so nothing converts the arguments: numbers must be passed as exactly
  // the type the option reads, hence the 1L and the casts.
  setopt(handle, CURLOPT_URL, url.c_str());
  setopt(handle, CURLOPT_PROTOCOLS_STR, SchemeList(limits.Schemes));
  // Redirects are followed, so the scheme limit has to hold for them as well as for the first URL.
  setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, SchemeList(limits.Schemes));
  setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(limits.MaxRedirects));
  // A status of 400 or above fails the transfer, so an error page is not taken for the body.
  setopt(handle, CURLOPT_FAILONERROR, 1L);
  setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which would not suit a program with several
  // threads.
  setopt(handle, CURLOPT_NOSIGNAL, 1L);
  setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.ConnectTimeout.count()));
  // Together with the next option: under one byte a second for the whole stall time ends the
  // transfer.
  setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  setopt(handle, CURLOPT_LOW_SPEED_TIME, WholeSecondsUp(limits.StallTimeout));
  setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.TotalTimeout.count()));
  if (limits.MaxBodyBytes > 0) {
    // Refuses a body whose declared size is too large before it is received; the write callbacks
    // catch one that declares none.
    setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBodyBytes));
  }
  setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  return curl;
}

// Here a MaxBytes of zero admits no bytes at all, unlike in FileSink, where it lifts the cap.
struct MemorySink {
  std::string Body;
  std::size_t MaxBytes;
};

size_t AppendToMemory(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<MemorySink*>(user);
  const size_t bytes = size * count;
  // The body never exceeds the cap, so the subtraction cannot wrap. With a cap of 100 and 90 held,
  // a block of 20 exceeds the 10 left; returning 0 makes libcurl fail the transfer.
  if (bytes > sink->MaxBytes - sink->Body.size()) {
    return 0;
  }
  sink->Body.append(data, bytes);
  return bytes;
}

struct FileSink {
  std::FILE* File;
  std::uint64_t Written = 0;
  std::uint64_t MaxBytes = 0;  // zero for no cap
};

// A body that grows over the cap without having declared its size ends here.
size_t AppendToFile(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<FileSink*>(user);
  const size_t bytes = size * count;
  if (sink->MaxBytes > 0 && bytes > sink->MaxBytes - sink->Written) {
    dbgln_if(DebugArea::Http, "the body grew past ", sink->MaxBytes, " bytes: abandoned");
    return 0;
  }
  // After a short write, as on a full disk, the smaller count returned makes libcurl stop.
  const size_t written = std::fwrite(data, 1, bytes, sink->File);
  sink->Written += written;
  return written;
}

// A new, empty file beside target that only this process knows the name of.
File CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& created) {
  std::string pattern = target.string() + ".partXXXXXX";
  // Fills in the six X's in place, so pattern then holds the real name. Being in the target's
  // folder lets the finished file be renamed over it.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    dbgln_if(DebugArea::Http, "cannot create a file beside ", target, ": ", std::strerror(errno));
    return nullptr;
  }
  File file(fdopen(fd, "wb"));
  if (!file) {
    dbgln_if(DebugArea::Http, "cannot write a file beside ", target, ": ", std::strerror(errno));
    // With no stream to own it, the descriptor and the file are cleaned up by hand.
    close(fd);
    unlink(pattern.c_str());
    return nullptr;
  }
  created = pattern;
  return file;
}

// Any nonzero answer makes libcurl abandon the transfer. An exception must not
// cross libcurl's frames: it stops the transfer too.
int ReportProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  const auto& progress = *static_cast<const THttpProgress*>(user);
  try {
    // True from the caller means carry on. The total is 0 while the size is unknown.
    return progress(static_cast<std::uint64_t>(received), static_cast<std::uint64_t>(total)) ? 0
                                                                                             : 1;
  } catch (...) {
    dbgln_if(DebugArea::Http, "the progress report failed: ", CurrentExceptionText());
    return 1;
  }
}

void WatchProgress(CURL* handle, const THttpProgress& progress) {
  if (!progress) {
    return;
  }
  Curl()->EasySetopt(handle, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  // Only the address is stored, so the caller's function must live until the transfer ends.
  Curl()->EasySetopt(handle, CURLOPT_XFERINFODATA, &progress);
  // libcurl reports no progress by default, so without this the callback would not run.
  Curl()->EasySetopt(handle, CURLOPT_NOPROGRESS, 0L);
}

long ResponseStatus(CURL* handle) {
  long status = 0;
  Curl()->EasyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Runs the transfer; a failure is told to the log only.
bool Perform(CURL* handle, const std::string& url) {
  const CURLcode code = Curl()->EasyPerform(handle);
  if (code != CURLE_OK) {
    dbgln_if(DebugArea::Http, "GET ", UrlForLog(url), " failed: ", Curl()->EasyStrerror(code),
             " (status ", ResponseStatus(handle), ")");
  }
  return code == CURLE_OK;
}

// Owns the file and closes it whatever the outcome, so it is complete on return and ready to be
// renamed or removed.
bool Receive(CURL* handle, const std::string& url, File file, std::uint64_t maxBytes) {
  FileSink sink{file.get(), 0, maxBytes};
  Curl()->EasySetopt(handle, CURLOPT_WRITEFUNCTION, AppendToFile);
  Curl()->EasySetopt(handle, CURLOPT_WRITEDATA, &sink);
  const bool received = Perform(handle, url);
  // Read before the close, which ends the stream. The close has its own check because it flushes
  // the last buffered bytes and may be the first to fail.
  const bool written = std::ferror(file.get()) == 0;
  const bool closed = std::fclose(file.release()) == 0;
  if (received && !(written && closed)) {
    dbgln_if(DebugArea::Http, "GET ", UrlForLog(url), ": the body could not be written to disk");
  }
  return received && written && closed;
}

}  // namespace

bool HttpClientStartUp() {
  return Curl() != nullptr;
}

std::optional<std::string> HttpGetToMemory(const std::string& url, std::size_t maxBytes,
                                           const THttpLimits& limits) {
  CurlEasy curl = MakeGet(url, limits);
  if (!curl) {
    return std::nullopt;
  }
  // The smaller cap wins: with maxBytes 1000 and MaxBodyBytes 500, the body may reach 500.
  if (limits.MaxBodyBytes > 0 && limits.MaxBodyBytes < maxBytes) {
    maxBytes = static_cast<std::size_t>(limits.MaxBodyBytes);
  }
  MemorySink sink{{}, maxBytes};
  const TCurlLibrary& library = *Curl();
  library.EasySetopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  library.EasySetopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendToMemory);
  library.EasySetopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  if (!Perform(curl.get(), url)) {
    // A body cut short is dropped, not returned in part.
    return std::nullopt;
  }
  return std::move(sink.Body);
}

bool HttpGetToFile(const std::string& url, const std::filesystem::path& target,
                   const THttpLimits& limits, const THttpProgress& progress) {
  CurlEasy curl = MakeGet(url, limits);
  if (!curl) {
    return false;
  }
  WatchProgress(curl.get(), progress);
  std::filesystem::path temporary;
  File file = CreateTemporaryBeside(target, temporary);
  if (!file) {
    return false;
  }
  std::error_code error;
  if (!Receive(curl.get(), url, std::move(file), limits.MaxBodyBytes)) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  // The target is replaced only by a fully written file; until then, and after any failure above,
  // whatever was there stays untouched.
  std::filesystem::rename(temporary, target, error);
  if (error) {
    dbgln_if(DebugArea::Http, "cannot rename the download to ", target, ": ", error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}
