#!/bin/sh
# Setup_XLWG: installs 星樂霧港奇兵錄 (the launcher wgqb), version @VERSION@, for the
# current user; no root needed.
#
#   sh Setup_XLWG [--no-start] [Key=Value ...]
#
# Key=Value pairs (SiteBase=https://..., UpdatePublicKey=...) become the [Common] settings
# of a new lander.ini; an existing lander.ini is kept as it is. --no-start leaves the
# launcher closed after installing.
#
# The program follows this header as a gzip-compressed tar archive; it is unpacked into a
# temporary folder, and its install.sh does the installing.
#
# The temporary folder goes when the installer ends, also by a signal it can catch; it names
# the installer's process in .owner, so that a later install removes it when that is gone.
set -eu
version='@VERSION@'
header_lines=@HEADER_LINES@
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/wgqb-setup.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
echo "$$" >"$unpacked/.owner"
tail -n +"$((header_lines + 1))" "$0" | tar -xzf - -C "$unpacked"
sh "$unpacked/install.sh" "$version" "$unpacked" "$@"
exit 0
