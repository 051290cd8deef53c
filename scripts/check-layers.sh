#!/bin/sh
# Fails when the layers' rules are broken:
# - a file above the backends (the application's folders and the portable
#   root of platform/, with the HTTP client's interface) includes a header of
#   GTK, GDK, GLib/GIO, WebKit, cairo, pango, X11/xcb or libcurl, a POSIX-only
#   system header, or a backend's own header (platform/gtk/, posix/, x11/,
#   cairo/, glib/, win32/, the curl client);
# - a file includes windows.h other than the one Win32 backend header
#   (platform/win32/WinApi.h), or that header stops guarding against the names
#   windows.h redefines, or a file includes another Win32 SDK header without
#   including WinApi.h first. windows.h makes MessageBox, PostMessage,
#   SendMessage, GetWindowLong, SetWindowLong, DefWindowProc, TextOut and
#   TranslateAccelerator macros for their W forms, and the portable classes
#   have methods of those names.
set -eu
cd "$(dirname "$0")/.."

# The program's entry installs the one backend it is built for, so it alone
# names a backend's own headers (never a toolkit's): the GTK entry here, a
# WinMain beside it for Win32.
ENTRY="
app/Main.cpp
app/NoX11Display.cpp
app/WinMain.cpp
"
BACKEND_OWN='^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/(gtk|win32)/'

PORTABLE_FOLDERS="app windows popup uninstall controls core"
FOREIGN='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]('\
'(gtk|gdk|gdk-pixbuf|gdkx|glib|gio|gobject|gmodule|webkit|webkit2|JavaScriptCore|jsc|libsoup|cairo|pango|X11|xcb|curl)/'\
'|(glib|glib-object|gio|gmodule|cairo|cairo-[a-z]*|pango[a-z]*|gtk|gdk)\.h'\
'|(unistd|fcntl|dirent|spawn|fpu_control|pwd|grp|poll|termios|dlfcn)\.h|sys/'\
'|platform/(gtk|posix|x11|cairo|glib|win32)/|platform/http/Curl)'
WIN32_SDK='^[[:space:]]*#[[:space:]]*include[[:space:]]*<('\
'windows|winuser|winbase|windef|wingdi|winhttp|shellapi|shlobj|shlwapi|shobjidl|objbase|ole2|oleidl|exdisp|mshtml|commctrl|uxtheme|wincodec|tlhelp32|winreg|dwmapi)\.h>'
WINAPI_HEADER=platform/win32/WinApi.h
GUARDED="MessageBox PostMessage SendMessage GetWindowLong SetWindowLong DefWindowProc TextOut TranslateAccelerator"

failed=0
fail() {
  echo "$1" >&2
  failed=1
}

listed() {
  case "$1" in
    *"
$2
"*) return 0 ;;
  esac
  return 1
}

# shellcheck disable=SC2086
portable=$( (find $PORTABLE_FOLDERS \( -name '*.cpp' -o -name '*.h' \); \
  find platform -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \); \
  echo platform/http/HttpClient.h) | sort)
for file in $portable; do
  if listed "$ENTRY" "$file"; then
    hits=$(grep -nE "$FOREIGN" "$file" | grep -vE "${BACKEND_OWN#^}" || true)
  else
    hits=$(grep -nE "$FOREIGN" "$file" || true)
  fi
  if [ -n "$hits" ]; then
    fail "$file: a portable file includes a toolkit, POSIX or backend header:
$hits"
  fi
done

sources=$(find app core windows popup uninstall controls platform assets tests tools \
  \( -name '*.cpp' -o -name '*.h' \) | sort)
for file in $sources; do
  [ "$file" = "$WINAPI_HEADER" ] && continue
  if hits=$(grep -inE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>' "$file"); then
    fail "$file: includes windows.h; include $WINAPI_HEADER instead:
$hits"
  fi
  sdk=$(grep -inE "$WIN32_SDK" "$file" | head -n 1 | cut -d: -f1)
  if [ -n "$sdk" ]; then
    guard=$(grep -nF "#include \"$WINAPI_HEADER\"" "$file" | head -n 1 | cut -d: -f1)
    if [ -z "$guard" ] || [ "$guard" -gt "$sdk" ]; then
      fail "$file:$sdk: a Win32 header comes before $WINAPI_HEADER"
    fi
  fi
done
if [ -f "$WINAPI_HEADER" ]; then
  windows=$(grep -nE '^#include <windows\.h>' "$WINAPI_HEADER" | cut -d: -f1)
  for define in NOMINMAX WIN32_LEAN_AND_MEAN; do
    line=$(grep -nE "^#define $define\b" "$WINAPI_HEADER" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ] || [ -z "$windows" ] || [ "$line" -gt "$windows" ]; then
      fail "$WINAPI_HEADER: $define must be defined before windows.h"
    fi
  done
  for name in $GUARDED; do
    line=$(grep -nE "^#undef $name\$" "$WINAPI_HEADER" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ] || [ -z "$windows" ] || [ "$line" -lt "$windows" ]; then
      fail "$WINAPI_HEADER: $name must be undefined after windows.h"
    fi
  done
fi
exit "$failed"
