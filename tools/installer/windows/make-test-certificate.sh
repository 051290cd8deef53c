#!/bin/sh
# make-test-certificate.sh FOLDER
#
# Makes a test certificate authority (ca.pem) and a code-signing certificate that it issued
# (signing.pem with its key signing.key) in FOLDER, for signing the build's installer with
# Authenticode. Only a machine that trusts ca.pem trusts the signature: these certificates are
# for tests, never for a release. Existing certificates are kept.
set -eu
folder=$1
if [ -f "$folder/ca.pem" ] && [ -f "$folder/signing.pem" ] && [ -f "$folder/signing.key" ]; then
  exit 0
fi
mkdir -p "$folder"
work=$(mktemp -d "$folder/.new.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/signing.ext" <<'EXTENSIONS'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
EXTENSIONS
openssl req -x509 -newkey rsa:3072 -nodes -sha256 -days 3650 -subj "/CN=wgqb test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey rsa:3072 -nodes -sha256 -subj "/CN=wgqb test publisher" \
  -keyout "$work/signing.key" -out "$work/signing.csr" 2>/dev/null
openssl x509 -req -sha256 -days 3650 -in "$work/signing.csr" -CA "$work/ca.pem" \
  -CAkey "$work/ca.key" -CAcreateserial -extfile "$work/signing.ext" \
  -out "$work/signing.pem" 2>/dev/null
chmod 600 "$work/ca.key" "$work/signing.key"
mv -f "$work/ca.key" "$work/ca.pem" "$work/signing.key" "$work/signing.pem" "$folder/"
