#include "windows/InstallerSignature.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <string_view>

namespace {

constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

// The static runs sodium_init once, even with several threads calling; it returns 1 when the
// library was already set up, hence the test for >= 0.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

template <std::size_t Size>
std::optional<std::array<unsigned char, Size>> DecodeBase64(const std::string& text) {
  std::array<unsigned char, Size> bytes{};
  std::size_t length = 0;
  const int result = sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(),
                                       nullptr, &length, nullptr, kBase64Variant);
  // Shorter text decodes without an error, so the length is compared as well: a 32-byte key passed
  // as a 64-byte one is refused here.
  if (result != 0 || length != Size) {
    return std::nullopt;
  }
  return bytes;
}

template <std::size_t Size>
std::string EncodeBase64(const std::array<unsigned char, Size>& bytes) {
  // The encoded length counts the terminating NUL: 32 bytes need 45 characters, and the resize
  // below leaves 44.
  std::string text(sodium_base64_ENCODED_LEN(Size, kBase64Variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64Variant);
  text.resize(text.find('\0'));
  return text;
}

// Names what follows it as the installer of one version; no version text
// holds its terminating NUL, so no two versions give the same prefix.
constexpr std::string_view kVersionLabel = "wgqb installer version ";

bool IsVersionText(const std::string& version) {
  return !version.empty() &&
         version.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

bool HashVersionAndFile(const std::filesystem::path& file, const std::string& version,
                        crypto_sign_state& state) {
  if (!IsVersionText(version)) {
    return false;
  }
  const std::string label = std::string(kVersionLabel) + version + '\0';
  crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(label.data()), label.size());
  std::ifstream input(file, std::ios::binary);
  if (!input) {
    return false;
  }
  std::array<char, 64 * 1024> chunk;
  while (input.read(chunk.data(), chunk.size()) || input.gcount() > 0) {
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                       static_cast<unsigned long long>(input.gcount()));
  }
  return !input.bad();
}

}  // namespace

TSigningKeys GenerateSigningKeys() {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
  if (!SodiumReady()) {
    return {};
  }
  crypto_sign_keypair(publicKey.data(), secretKey.data());
  TSigningKeys keys{EncodeBase64(publicKey), EncodeBase64(secretKey)};
  sodium_memzero(secretKey.data(), secretKey.size());
  return keys;
}

std::optional<std::string> SignInstaller(const std::filesystem::path& file,
                                         const std::string& version, const std::string& secretKey) {
  auto key = DecodeBase64<crypto_sign_SECRETKEYBYTES>(secretKey);
  if (!SodiumReady() || !key) {
    return std::nullopt;
  }
  crypto_sign_state state;
  crypto_sign_init(&state);
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  const bool signed_ =
      HashVersionAndFile(file, version, state) &&
      crypto_sign_final_create(&state, signature.data(), nullptr, key->data()) == 0;
  sodium_memzero(key->data(), key->size());
  if (!signed_) {
    return std::nullopt;
  }
  return EncodeBase64(signature);
}

bool IsInstallerSignatureValid(const std::filesystem::path& file, const std::string& version,
                               const std::string& signature, const std::string& publicKey) {
  const auto key = DecodeBase64<crypto_sign_PUBLICKEYBYTES>(publicKey);
  auto bytes = DecodeBase64<crypto_sign_BYTES>(signature);
  if (!SodiumReady() || !key || !bytes) {
    return false;
  }
  crypto_sign_state state;
  crypto_sign_init(&state);
  return HashVersionAndFile(file, version, state) &&
         crypto_sign_final_verify(&state, bytes->data(), key->data()) == 0;
}
