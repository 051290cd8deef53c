/*
 * Signs a file in a temporary home with a fresh key pair, then checks the signature while changing
 * one input at a time: the file's bytes, the version text, the signature or the key. The fixture
 * gives each test its own keys and installer path. Verification reports every refusal as false,
 * while signing returns an optional that is empty when it fails, so the set-up lines call value()
 * and would throw if signing itself broke.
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

TEST_F(InstallerSignatureTest, ASignatureHoldsOnlyForTheSignedBytesVersionAndKey) {
  // The size matters with the rewrite further down: that file has the same length and differs only
  // in its last byte, so a check that read just the beginning would still accept it.
  WriteFile(FInstaller, std::string(300000, 'i') + "end");
  const std::string signature = SignInstaller(FInstaller, "1.0.0.5", FKeys.SecretKey).value();
  const std::string otherKey = GenerateSigningKeys().PublicKey;
  std::string flipped = signature;
  // Picks whichever of the two letters is not there yet, so the text is sure to change while its
  // length stays the same.
  flipped[0] = flipped[0] == 'A' ? 'B' : 'A';

  EXPECT_TRUE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", signature, FKeys.PublicKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", signature, otherKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", flipped, FKeys.PublicKey));
  // Offered under any other version text, the same bytes and signature fail:
  // also one with the same number, and a prefix or extension of the signed text.
  for (const char* other :
       {"1.0.0.9", "2147483647", "10.0.5", "1.0.0.50", "1.0.0.", "1.0.0.5 ", "", "1.0.0.5\n"}) {
    EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, other, signature, FKeys.PublicKey)) << other;
  }

  WriteFile(FInstaller, std::string(300000, 'i') + "enD");
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", signature, FKeys.PublicKey));
}

TEST_F(InstallerSignatureTest, MalformedKeysAndSignaturesNeverVerify) {
  WriteFile(FInstaller, "installer");
  const std::string signature = SignInstaller(FInstaller, "1.0.0.5", FKeys.SecretKey).value();
  struct TCase {
    const char* What;
    std::string Signature;
    std::string PublicKey;
  };
  // Each row spoils one argument and leaves the other valid, so a false result can be put down to
  // the part named in What.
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
    EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", c.Signature, c.PublicKey))
        << c.What;
  }
}

TEST_F(InstallerSignatureTest, AMissingFileIsNeitherSignedNorValid) {
  // An empty file can be signed, so the refusals after the removal are about the file being absent
  // and not about it having no content.
  WriteFile(FInstaller, "");
  const std::string signature = SignInstaller(FInstaller, "1.0.0.5", FKeys.SecretKey).value();
  std::filesystem::remove(FInstaller);
  EXPECT_FALSE(SignInstaller(FInstaller, "1.0.0.5", FKeys.SecretKey));
  EXPECT_FALSE(IsInstallerSignatureValid(FInstaller, "1.0.0.5", signature, FKeys.PublicKey));
}

TEST_F(InstallerSignatureTest, SigningNeedsASecretKeyAndAVersion) {
  WriteFile(FInstaller, "installer");
  EXPECT_FALSE(SignInstaller(FInstaller, "1.0.0.5", FKeys.PublicKey));
  EXPECT_FALSE(SignInstaller(FInstaller, "1.0.0.5", ""));
  EXPECT_FALSE(SignInstaller(FInstaller, "", FKeys.SecretKey));
  // The explicit length of 6 keeps the zero byte and the ".5" after it; built from the literal
  // alone, the string would end at "1.0" and test something else.
  EXPECT_FALSE(SignInstaller(FInstaller, std::string("1.0\0.5", 6), FKeys.SecretKey));
}

}  // namespace
