// The version file of any content, read as the update checker reads it: the
// copy written and read through the INI rules, the version and upgrade range
// tests, and the signature field checked against a fixed installer signed as
// version 1.0.0.5. Only the one true signature text verifies, only for that
// version, and the same field decoded as the public
// key verifies only when it is the true key.
#include <filesystem>
#include <string>

#include "core/IniFile.h"
#include "core/TextEncoding.h"
#include "core/uPublicConfig.h"
#include "platform/FileBytes.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"
#include "windows/InstallerSignature.h"

namespace {

constexpr std::string_view kInstallerBytes = "#!/bin/sh\n";
const std::string kPublicKey = "eYLwkitMt0MnuDQnWf1KLNEfN9d8WS1J7rIfFL2JKFQ=";
const std::string kSignedVersion = "1.0.0.5";
const std::string kSignature =
    "xNub1JE4S8nUsLnfDZle54G9bt26EyCWnjk12EluSS6uQf2wjNFYshp5iVZTQZkWAcCrOh2xOl5ggf4H8LjmCA==";

struct Offer {
  std::string version;
  std::string range;
  std::string signature;
};

Offer ReadOffer(const TestHome& home, std::string_view body) {
  const std::string copyPath = (home.Root() / "wgqb.ini").string();
  Require(ReplaceFileAtomically(copyPath, body));
  const TIniFile copy(copyPath);
  Offer offer{copy.ReadString("version", "currentversion", ""),
              copy.ReadString("version", "upgraderange", ""),
              copy.ReadString("version", "signature", "")};
  std::filesystem::remove(copyPath);
  return offer;
}

// An empty item ends the list, and items only ever add builds (while the list
// stays shorter than the reader's limit, at which its last item is dropped).
void CheckUpgradeRange(const std::string& range) {
  const bool inRange = IsVersionInUpgradeRange(range);
  if (!range.empty() && Utf8ToUtf16Le(range).size() / 2 + 2 < IniBufferUnits - 1) {
    Require(IsVersionInUpgradeRange(range + ",") == inRange);
    Require(!inRange || IsVersionInUpgradeRange(range + ",1"));
  }
  Require(IsVersionInUpgradeRange(std::to_string(ClientVersion) + "," + range));
}

// The signature holds for its own version text only.
void CheckSignature(const std::string& installer, const std::string& version,
                    const std::string& field) {
  Require(IsInstallerSignatureValid(installer, kSignedVersion, field, kPublicKey) ==
          (field == kSignature));
  Require(IsInstallerSignatureValid(installer, kSignedVersion, kSignature, field) ==
          (field == kPublicKey));
  Require(IsInstallerSignatureValid(installer, version, kSignature, kPublicKey) ==
          (version == kSignedVersion));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TestHome home;
  static const std::string installer = [] {
    const std::string path = (home.Root() / "Setup_tolu9rvk").string();
    WriteFile(path, std::string(kInstallerBytes));
    return path;
  }();
  const Offer offer = ReadOffer(home, {reinterpret_cast<const char*>(data), size});
  VersionNumber(offer.version);
  CheckUpgradeRange(offer.range);
  CheckSignature(installer, offer.version, offer.signature);
  return 0;
}
