#include "platform/win32/InternetCache.h"

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <wininet.h>

#include <memory>
#include <vector>

namespace {

struct CacheFindCloser {
  void operator()(HANDLE find) const { FindCloseUrlCache(find); }
};
using TCacheFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, CacheFindCloser>;

// An entry's record, grown to the size the cache asks for.
class TEntryBuffer {
 public:
  INTERNET_CACHE_ENTRY_INFOW* Entry() {
    return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(bytes_.data());
  }
  DWORD* Size() {
    size_ = static_cast<DWORD>(bytes_.size());
    return &size_;
  }
  void Grow() { bytes_.resize(size_ > bytes_.size() ? size_ : bytes_.size() * 2); }

 private:
  std::vector<unsigned char> bytes_ = std::vector<unsigned char>(4096);
  DWORD size_ = 0;
};

TCacheFind FindFirst(const wchar_t* pattern, TEntryBuffer& buffer) {
  for (;;) {
    HANDLE find = FindFirstUrlCacheEntryW(pattern, buffer.Entry(), buffer.Size());
    if (find != nullptr || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      return TCacheFind(find);
    }
    buffer.Grow();
  }
}

bool FindNext(HANDLE find, TEntryBuffer& buffer) {
  for (;;) {
    if (FindNextUrlCacheEntryW(find, buffer.Entry(), buffer.Size())) {
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      return false;
    }
    buffer.Grow();
  }
}

void DeleteEntries(const wchar_t* pattern) {
  TEntryBuffer buffer;
  const TCacheFind find = FindFirst(pattern, buffer);
  if (!find) {
    return;
  }
  do {
    DeleteUrlCacheEntryW(buffer.Entry()->lpszSourceUrlName);
  } while (FindNext(find.get(), buffer));
}

}  // namespace

void ClearInternetCache() {
  // Pages, then cookies, then history: each is found by its own prefix.
  for (const wchar_t* pattern : {static_cast<const wchar_t*>(nullptr), L"cookie:", L"visited:"}) {
    DeleteEntries(pattern);
  }
  InternetSetOptionW(nullptr, INTERNET_OPTION_END_BROWSER_SESSION, nullptr, 0);
}
