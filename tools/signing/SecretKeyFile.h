#pragma once

#include <optional>
#include <string>

// The signing tool keeps the secret key only sealed with a passphrase: a key
// derived with Argon2id from the passphrase and a random salt encrypts it
// (XSalsa20-Poly1305), so a copied key file alone signs nothing.

// One line of text for the key file.
std::string SealSecretKey(const std::string& secretKey, const std::string& passphrase);

// The secret key, or nothing when the passphrase is wrong or the text is no sealed key.
std::optional<std::string> OpenSecretKey(const std::string& sealed, const std::string& passphrase);
