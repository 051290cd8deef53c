/*
 * Signs a small file with a fresh key pair and checks that the signature verifies for exactly
 * those bytes and that key. The other tests start from a good signature and spoil one thing, so a
 * refusal can be traced to that thing. Failures are expected as false results, not as exceptions.
 */
#include "windows/InstallerSignature.h"

#include <gtest/gtest.h>

#include "tests/unit/core/TestHome.h"

namespace {

class InstallerSignatureTest : public testing::Test {
 protected:
  TestHome FHome;
  const std::filesystem::path FInstaller = FHome.Root() / "installer";
  const TSigningKeys FKeys = GenerateSigningKeys();
};

TEST_F(InstallerSignatureTest, ASignatureHoldsOnlyForTheSignedBytesAndKey) {
  // The changed byte further down is the last of 300003, so a check that read only the start of a
  // large file would miss it.
  WriteFile(FInstaller, std::string(300000, 'i') + "end");
  const std::string signature = SignInstaller(FInstaller, FKeys.SecretKey).value();
  const std::string otherKey = GenerateSigningKeys().PublicKey;
  std::string flipped = signature;
  // Picks a letter that surely differs, even if the signature already begins with A, and keeps the
  // length the same.
  flipped[0] = flipped[0] == 'A' ? 'B' : 'A';

  EXPECT_TRUE(IsInstallerSignatureValid(FInstaller, signature, FKeys.PublicKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, signature, otherKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, flipped, FKeys.PublicKey));

  WriteFile(FInstaller, std::string(300000, 'i') + "enD");
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, signature, FKeys.PublicKey));
}

TEST_F(InstallerSignatureTest, MalformedKeysAndSignaturesNeverVerify) {
  WriteFile(FInstaller, "installer");
  const std::string signature = SignInstaller(FInstaller, FKeys.SecretKey).value();
  struct TCase {
    const char* What;
    std::string Signature;
    std::string PublicKey;
  };
  // Each case pairs one bad value with a good one. The appended garbage follows a complete
  // signature, so checking just the leading part would wrongly accept it.
  const TCase cases[] = {
      {"no signature", "", FKeys.PublicKey},
      {"no key", signature, ""},
      {"key not base64", signature, "not base64 at all!"},
      {"key too short", signature, FKeys.PublicKey.substr(0, 20)},
      {"signature cut short", signature.substr(0, signature.size() - 8), FKeys.PublicKey},
      {"signature with garbage appended", signature + "AAAA", FKeys.PublicKey},
      {"secret key in place of the public key", signature, FKeys.SecretKey},
  };
  for (const TCase& c : cases) {
    EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, c.Signature, c.PublicKey)) << c.What;
  }
}

TEST_F(InstallerSignatureTest, AMissingFileIsNeitherSignedNorValid) {
  // The signature is genuine for an empty file, so a check that read a missing file as empty
  // content would accept it.
  WriteFile(FInstaller, "");
  const std::string signature = SignInstaller(FInstaller, FKeys.SecretKey).value();
  std::filesystem::remove(FInstaller);
  EXPECT_FALSE(SignInstaller(FInstaller, FKeys.SecretKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, signature, FKeys.PublicKey));
}

TEST_F(InstallerSignatureTest, SigningNeedsASecretKey) {
  WriteFile(FInstaller, "installer");
  EXPECT_FALSE(SignInstaller(FInstaller, FKeys.PublicKey));
  EXPECT_FALSE(SignInstaller(FInstaller, ""));
}

}  // namespace
