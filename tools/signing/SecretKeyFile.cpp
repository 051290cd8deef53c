/*
 * Seals a secret key under a passphrase into one base64 text and opens it again. The bytes before
 * encoding are salt, nonce, then the authentication tag with the encrypted key. SealSecretKey and
 * OpenSecretKey must agree on this layout and on DeriveKey's settings; they report failure as an
 * empty string and as nullopt.
 */
#include "tools/signing/SecretKeyFile.h"

#include <sodium.h>

#include <vector>

namespace {

constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;
// 16 + 24 = 40 bytes. A 64-byte key thus seals to 40 + 16 + 64 = 120 bytes, or 160 characters.
constexpr std::size_t kHeader = crypto_pwhash_SALTBYTES + crypto_secretbox_NONCEBYTES;

using TBytes = std::vector<unsigned char>;

// Wipes the key material it held when it goes.
struct TSealingKey {
  unsigned char Bytes[crypto_secretbox_KEYBYTES];
  ~TSealingKey() { sodium_memzero(Bytes, sizeof Bytes); }
};

// The cost limits are not stored in the sealed text, so changing them makes existing key files
// impossible to open.
bool DeriveKey(const std::string& passphrase, const unsigned char* salt, TSealingKey& key) {
  return crypto_pwhash(key.Bytes, sizeof key.Bytes, passphrase.data(), passphrase.size(), salt,
                       crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

std::string EncodeBase64(const TBytes& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64Variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64Variant);
  // The computed length counts the terminating null, which is cut off here.
  text.resize(text.find('\0'));
  return text;
}

std::optional<TBytes> DecodeBase64(const std::string& text) {
  TBytes bytes(text.size());
  std::size_t length = 0;
  // With no ignored characters and no end pointer, decoding fails on trailing text, even a
  // newline.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, kBase64Variant) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

std::string SealSecretKey(const std::string& secretKey, const std::string& passphrase) {
  TBytes sealed(kHeader + crypto_secretbox_MACBYTES + secretKey.size());
  unsigned char* salt = sealed.data();
  unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
  TSealingKey key;
  if (sodium_init() < 0) {
    return {};
  }
  // One call fills both salt and nonce, which lie side by side.
  randombytes_buf(salt, kHeader);
  if (!DeriveKey(passphrase, salt, key)) {
    return {};
  }
  crypto_secretbox_easy(sealed.data() + kHeader,
                        reinterpret_cast<const unsigned char*>(secretKey.data()), secretKey.size(),
                        nonce, key.Bytes);
  return EncodeBase64(sealed);
}

std::optional<std::string> OpenSecretKey(const std::string& sealed, const std::string& passphrase) {
  const auto bytes = DecodeBase64(sealed);
  // The size check keeps the subtraction below from wrapping around.
  if (sodium_init() < 0 || !bytes || bytes->size() < kHeader + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  const unsigned char* salt = bytes->data();
  const unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
  TSealingKey key;
  if (!DeriveKey(passphrase, salt, key)) {
    return std::nullopt;
  }
  std::string secretKey(bytes->size() - kHeader - crypto_secretbox_MACBYTES, '\0');
  // The tag is verified here, so a wrong passphrase and altered text fail alike.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secretKey.data()),
                                 bytes->data() + kHeader, bytes->size() - kHeader, nonce,
                                 key.Bytes) != 0) {
    return std::nullopt;
  }
  return secretKey;
}
