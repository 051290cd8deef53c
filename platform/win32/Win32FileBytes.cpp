// Configuration files on an NTFS (or Wine's) file system.
#include "platform/win32/WinApi.h"

#include <system_error>
#include <vector>

#include "platform/FileBytes.h"
#include "platform/win32/FileBeside.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Handles.h"

namespace {

std::string SystemReason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The rename replaces a file but never a folder. (ReplaceFileW would keep an
// old file's own access list, but Wine's moves a folder aside for the file
// and leaves backups beside it.)
bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& path) {
  return MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// The security of a file that only the process's user may open: one entry,
// for that user, and nothing inherited from the folder.
class TOwnerOnlySecurity {
 public:
  TOwnerOnlySecurity() {
    HANDLE tokenHandle = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &tokenHandle)) {
      return;
    }
    const TKernelHandle token(tokenHandle);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    user_.resize(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user_.data(), size, &size)) {
      return;
    }
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    ready_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
             AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
             InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  TOwnerOnlySecurity(const TOwnerOnlySecurity&) = delete;
  TOwnerOnlySecurity& operator=(const TOwnerOnlySecurity&) = delete;

  SECURITY_ATTRIBUTES* Attributes() { return ready_ ? &attributes_ : nullptr; }

 private:
  std::vector<unsigned char> user_;
  std::vector<unsigned char> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
  bool ready_ = false;
};

}  // namespace

FileContent ReadConfigFile(const std::string& path) {
  const TKernelHandle file =
      OwnHandle(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    return {IsMissing(GetLastError()) ? ReadOutcome::Missing : ReadOutcome::Unreadable, {}};
  }
  LARGE_INTEGER size{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size) ||
      static_cast<std::uint64_t>(size.QuadPart) > MaxConfigFileBytes) {
    return {ReadOutcome::Unreadable, {}};
  }
  FileContent content{ReadOutcome::Read, {}};
  std::vector<char> buffer(64 * 1024);
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return {ReadOutcome::Unreadable, {}};
    }
    if (got == 0) {
      return content;
    }
    content.bytes.append(buffer.data(), got);
    if (content.bytes.size() > MaxConfigFileBytes) {
      return {ReadOutcome::Unreadable, {}};
    }
  }
}

// The new content is written whole and flushed under a name of its own beside
// path, then takes path's place in one step.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const std::wstring target = WideFromUtf8(path);
  std::wstring temporary;
  TKernelHandle file = CreateFileBeside(target, temporary);
  if (!file) {
    return false;
  }
  const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  file.reset();
  if (!written || !MoveIntoPlace(temporary, target)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

// DeleteFileW takes a link itself, never what it points at, and the new file
// opens a reparse point as itself.
std::optional<std::string> WriteOwnerOnlyFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = WideFromUtf8(path);
  if (!DeleteFileW(target.c_str()) && !IsMissing(GetLastError())) {
    return SystemReason(GetLastError());
  }
  TOwnerOnlySecurity security;
  if (security.Attributes() == nullptr) {
    return SystemReason(GetLastError());
  }
  TKernelHandle file =
      OwnHandle(CreateFileW(target.c_str(), GENERIC_WRITE, 0, security.Attributes(), CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file || !WriteAll(file.get(), bytes)) {
    return SystemReason(GetLastError());
  }
  return std::nullopt;
}
