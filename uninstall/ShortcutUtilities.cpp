// Reading a shortcut's program and taking it out of the desktop's favourites.
#include "core/TextEncoding.h"
#include "platform/Shortcuts.h"
#include "uninstall/uUnInstall.h"

namespace {

// Link paths are handed over in a buffer of this many UTF-16 units, the
// terminating NUL included.
constexpr std::size_t kLinkPathUnits = 260;

bool FitsLinkPathBuffer(const std::string& link) {
  return Utf8ToUtf16Le(link).size() / 2 < kLinkPathUnits;
}

}  // namespace

std::string ResolveShortcutTarget(const std::string& link) {
  if (!FitsLinkPathBuffer(link)) {
    return {};
  }
  return ShortcutProgram(link);
}

void UnpinFromTaskbar(const std::string& link) {
  RemoveFromDesktopFavourites(link);
}
