#!/bin/sh
# Writes a Windows icon file made of PNG pictures, as Windows Vista and later
# (and Wine) read them: png-icon.sh OUTPUT SIZE=PNG...
set -eu
output=$1
shift
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
{
  le16 0
  le16 1
  le16 $#
  offset=$((6 + 16 * $#))
  for entry in "$@"; do
    size=${entry%%=*}
    file=${entry#*=}
    bytes=$(wc -c <"$file")
    # A side of 256 is written as 0.
    byte "$size"
    byte "$size"
    byte 0
    byte 0
    le16 1
    le16 32
    le32 "$bytes"
    le32 "$offset"
    offset=$((offset + bytes))
  done
  for entry in "$@"; do
    cat "${entry#*=}"
  done
} >"$output.part"
mv "$output.part" "$output"
