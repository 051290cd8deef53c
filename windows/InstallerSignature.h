#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Installer signatures: Ed25519 in libsodium's multi-part form (Ed25519ph) over
// the installer's version and then its bytes, so that a file of any size is
// signed and checked in pieces, and a signature holds only for the version it
// was made for: a genuine installer offered under another version number is
// refused like a forged one. Keys and signatures travel as standard base64 text in ini files.
// Signing and checking live together so that the two can never disagree on the
// format.

struct TSigningKeys {
  std::string PublicKey;
  std::string SecretKey;
};

TSigningKeys GenerateSigningKeys();

// The base64 signature of file as the installer of `version` (a version text
// such as "1.0.0.5"), or nothing when the key is not a secret key, the version
// is empty or holds a NUL or line break, or the file cannot be read.
std::optional<std::string> SignInstaller(const std::filesystem::path& file,
                                         const std::string& version, const std::string& secretKey);

// True only when signature is a valid signature, by the secret half of
// publicKey, of file's bytes as the installer of exactly `version`.
bool IsInstallerSignatureValid(const std::filesystem::path& file, const std::string& version,
                               const std::string& signature, const std::string& publicKey);
