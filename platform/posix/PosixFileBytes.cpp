// Configuration files on a POSIX file system.

#include "platform/FileBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (it can report a
  // delayed write error).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

mode_t ModeForReplacement(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    return info.st_mode & 07777;
  }
  return 0644;
}

bool WriteWhole(FileDescriptor& fd, std::string_view bytes, mode_t mode) {
  return ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
}

bool RenameIntoPlace(const std::string& temporary, const std::string& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

// The name a writer gives its finished file for the rename over path: the
// writer's process id tells whether the name is still in use.
std::string LinkName(const std::string& path, pid_t writer, unsigned number) {
  return path + "." + std::to_string(writer) + "-" + std::to_string(number);
}

// Removes the finished files that writers killed between naming them and the
// rename left beside path.
void RemoveStaleLinks(const std::string& path) {
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(FolderOf(path).c_str()), ::closedir);
  while (folder) {
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) {
      return;
    }
    const std::string name = entry->d_name;
    unsigned long writer = 0;
    unsigned number = 0;
    if (!name.starts_with(prefix) ||
        std::sscanf(name.c_str() + prefix.size(), "%lu-%u", &writer, &number) != 2 ||
        name != LinkName(prefix.substr(0, prefix.size() - 1), static_cast<pid_t>(writer), number)) {
      continue;
    }
    if (::kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH) {
      ::unlinkat(::dirfd(folder.get()), name.c_str(), 0);
    }
  }
}

// A name beside path that no file has, for the file about to be renamed over path.
bool LinkBeside(int fd, const std::string& path, std::string& linked) {
  static std::atomic<unsigned> counter = 0;
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    linked = LinkName(path, ::getpid(), counter++);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, linked.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// The new content is written to a file that has no name until it is whole, so
// a process killed while writing leaves nothing behind; it is named only for
// the rename over path. Nothing when the folder's file system cannot hold such
// files (or /proc is missing), so that the caller can go the named way.
std::optional<bool> ReplaceThroughUnnamedFile(const std::string& path, std::string_view bytes,
                                              mode_t mode) {
  FileDescriptor fd(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      return std::nullopt;
    }
    return false;
  }
  if (!WriteWhole(fd, bytes, mode)) {
    return false;
  }
  RemoveStaleLinks(path);
  std::string linked;
  if (!LinkBeside(fd.get(), path, linked)) {
    return errno == ENOENT ? std::nullopt : std::optional(false);
  }
  if (!fd.Close()) {
    ::unlink(linked.c_str());
    return false;
  }
  return RenameIntoPlace(linked, path);
}

bool ReplaceThroughNamedFile(const std::string& path, std::string_view bytes, mode_t mode) {
  std::string temporary = path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) {
    return false;
  }
  if (!WriteWhole(fd, bytes, mode) || !fd.Close()) {
    ::unlink(temporary.c_str());
    return false;
  }
  return RenameIntoPlace(temporary, path);
}

}  // namespace

FileContent ReadConfigFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO placed where the file should be must not wait.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    return {errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable, {}};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > MaxConfigFileBytes) {
    return {ReadOutcome::Unreadable, {}};
  }
  FileContent content{ReadOutcome::Read, {}};
  std::vector<char> buffer(64 * 1024);
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return {ReadOutcome::Unreadable, {}};
    }
    if (got == 0) {
      return content;
    }
    content.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    if (content.bytes.size() > MaxConfigFileBytes) {
      return {ReadOutcome::Unreadable, {}};
    }
  }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const mode_t mode = ModeForReplacement(path);
  if (const std::optional<bool> replaced = ReplaceThroughUnnamedFile(path, bytes, mode)) {
    return *replaced;
  }
  return ReplaceThroughNamedFile(path, bytes, mode);
}

std::optional<std::string> WriteOwnerOnlyFile(const std::string& path, std::string_view bytes) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return std::strerror(errno);
  }
  FileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid() || !WriteAll(fd.get(), bytes) || !fd.Close()) {
    return std::strerror(errno);
  }
  return std::nullopt;
}
