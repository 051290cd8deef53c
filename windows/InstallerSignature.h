#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Installer signatures: Ed25519 in libsodium's multi-part form (Ed25519ph) over
// the installer's bytes, so that a file of any size is signed and checked in
// pieces. Keys and signatures travel as standard base64 text in ini files.
// Signing and checking live together so that the two can never disagree on the
// format.

struct TSigningKeys {
  std::string PublicKey;
  std::string SecretKey;
};

TSigningKeys GenerateSigningKeys();

// The base64 signature of file, or nothing when the key is not a secret key or
// the file cannot be read.
std::optional<std::string> SignInstaller(const std::filesystem::path& file,
                                         const std::string& secretKey);

// True only when signature is a valid signature of file's bytes by the secret
// half of publicKey.
bool IsInstallerSignatureValid(const std::filesystem::path& file, const std::string& signature,
                               const std::string& publicKey);
