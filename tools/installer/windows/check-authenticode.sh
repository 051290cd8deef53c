#!/bin/sh
# check-authenticode.sh SETUP CA_FILE
#
# Passes when osslsigncode accepts SETUP's Authenticode signature through the certificate
# authority CA_FILE and refuses a copy of SETUP with one byte of the program changed.
set -eu
setup=$1
ca=$2
osslsigncode verify -CAfile "$ca" -in "$setup" >/dev/null || {
  echo "the signature of $setup does not verify with $ca" >&2
  exit 1
}
copy=$(mktemp "${TMPDIR:-/tmp}/wgqb-tampered.XXXXXX")
trap 'rm -f "$copy"' EXIT
cp "$setup" "$copy"
middle=$(($(wc -c <"$setup") / 2))
byte=$(dd if="$setup" bs=1 skip="$middle" count=1 2>/dev/null | od -An -tu1 | tr -d ' ')
printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
  dd of="$copy" bs=1 seek="$middle" count=1 conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile "$ca" -in "$copy" >/dev/null 2>&1; then
  echo "a changed copy of $setup verifies all the same" >&2
  exit 1
fi
