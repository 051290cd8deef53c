#!/bin/sh
# Fails when a program of the Windows build imports a DLL that Windows itself
# does not have (the compiler's runtime must be linked in statically):
# check-imports.sh PROGRAM...
set -eu
windows_dlls=" advapi32 bcrypt comctl32 comdlg32 crypt32 dwmapi gdi32 gdiplus imm32 kernel32 "
windows_dlls="$windows_dlls msvcrt ole32 oleaut32 rpcrt4 shell32 shlwapi user32 uxtheme version "
windows_dlls="$windows_dlls windowscodecs winhttp wininet ws2_32 "
status=0
for program in "$@"; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p'); do
    name=$(echo "${dll%.*}" | tr 'A-Z' 'a-z')
    case "$windows_dlls" in
      *" $name "*) ;;
      *)
        echo "$program imports $dll, which Windows does not have" >&2
        status=1
        ;;
    esac
  done
done
exit "$status"
