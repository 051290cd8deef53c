// The version file of any content, read as the update checker reads it: the
// copy written and read through the INI rules, the version and upgrade range
// tests, and the signature field checked against a fixed installer. Only the
// one true signature text verifies, and the same field decoded as the public
// key verifies only when it is the true key.
#include <filesystem>
#include <string>

#include "core/IniFile.h"
#include "core/uPublicConfig.h"
#include "platform/FileBytes.h"
#include "tests/fuzz/Require.h"
#include "tests/unit/core/TestHome.h"
#include "windows/InstallerSignature.h"

namespace {

constexpr std::string_view kInstallerBytes = "#!/bin/sh\n";
const std::string kPublicKey = "/jGgVyWDJUvTfrU0zQ4i3r9TM0KxZ3q0mbmBrWNNkCs=";
const std::string kSignature =
    "DQkfL9rPHq5DvMmWce4RDaa5gLwMr8XDEsWpOpoMvWsMubLz62gTXykHX+kmEYWOJQgrDJFTTEerTRZX0E18Aw==";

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

// An empty item ends the list, and items only ever add builds.
void CheckUpgradeRange(const std::string& range) {
  const bool inRange = IsVersionInUpgradeRange(range);
  if (!range.empty()) {
    Require(IsVersionInUpgradeRange(range + ",") == inRange);
    Require(!inRange || IsVersionInUpgradeRange(range + ",1"));
  }
  Require(IsVersionInUpgradeRange(std::to_string(ClientVersion) + "," + range));
}

void CheckSignature(const std::string& installer, const std::string& field) {
  Require(IsInstallerSignatureValid(installer, field, kPublicKey) == (field == kSignature));
  Require(IsInstallerSignatureValid(installer, kSignature, field) == (field == kPublicKey));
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
  CheckSignature(installer, offer.signature);
  return 0;
}
