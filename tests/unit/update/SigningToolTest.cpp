/*
 * Tests the sealing of the secret key under a passphrase directly, then runs the signing tool as a
 * separate process through the shell. The tool tests follow a release from end to end: keygen
 * writes the sealed key file and prints the public key, sign prints the version and signature
 * lines, and the launcher's own check must accept those values. keygen has to run before sign,
 * because sign opens the key file that keygen made.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/unit/core/TestHome.h"
#include "tools/signing/SecretKeyFile.h"
#include "windows/InstallerSignature.h"

namespace {

TEST(SecretKeyFileTest, OnlyTheRightPassphraseOpensTheKey) {
  const std::string secretKey = GenerateSigningKeys().SecretKey;
  const std::string sealed = SealSecretKey(secretKey, "correct horse");

  // The sealed text must not contain the key in readable form.
  EXPECT_EQ(sealed.find(secretKey), std::string::npos);
  EXPECT_EQ(OpenSecretKey(sealed, "correct horse"), secretKey);
  EXPECT_FALSE(OpenSecretKey(sealed, "correct horsE"));
  // Sealed text cut to its first 40 characters is refused even with the right passphrase.
  EXPECT_FALSE(OpenSecretKey(sealed.substr(0, 40), "correct horse"));
  EXPECT_FALSE(OpenSecretKey(secretKey, "correct horse")) << "a key that was never sealed";
}

// Runs the tool with the passphrase on standard input; its standard output.
std::string RunTool(const std::string& arguments, const std::string& passphrase) {
  // The passphrase stands between single quotes in the shell command, so it must not contain one.
  // The arguments are pasted as they are, so callers quote their own paths.
  const std::string command = "echo '" + passphrase + "' | '" WGQB_SIGN "' " + arguments;
  // The deleter drops the exit status that pclose returns, so a failed run shows up only as empty
  // output. If popen fails, the loop is skipped and the result is empty as well.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
    output += buffer;
  }
  return output;
}

// Takes the first "key=" found anywhere in the output and returns the text up to the end of that
// line, or an empty string if the key is absent. For "signature=abc\n" the value starts at 9 + 1 =
// 10. Without a final newline the count becomes huge and substr stops at the end of the text.
std::string ValueOfLine(const std::string& output, const std::string& key) {
  const auto start = output.find(key + "=");
  if (start == std::string::npos) {
    return "";
  }
  const auto valueStart = start + key.size() + 1;
  return output.substr(valueStart, output.find('\n', valueStart) - valueStart);
}

TEST(SigningToolTest, ThePrintedLinesMakeTheLauncherAcceptTheInstallerAsItsOwnVersion) {
  TestHome home;
  const std::string keyFile = (home.Root() / "update.key").string();
  const auto installer = home.Root() / "Setup_XLWG";
  WriteFile(installer, "#!/bin/sh\n# Setup_XLWG\nset -eu\nversion='1.0.0.5'\nexit 0\npacked bytes");
  const std::string quoted = "'" + keyFile + "' '" + installer.string() + "'";

  const std::string landerLines = RunTool("keygen '" + keyFile + "'", "passphrase");
  const std::string versionLines = RunTool("sign " + quoted, "passphrase");

  const std::string publicKey = ValueOfLine(landerLines, "UpdatePublicKey");
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(landerLines.rfind("[Common]\nUpdatePublicKey=", 0), 0u) << landerLines;
  EXPECT_EQ(versionLines.rfind("[version]\ncurrentversion=1.0.0.5\nsignature=", 0), 0u)
      << versionLines;
  const std::string signature = ValueOfLine(versionLines, "signature");
  EXPECT_TRUE(IsInstallerSignatureValid(installer, "1.0.0.5", signature, publicKey));
  EXPECT_FALSE(IsInstallerSignatureValid(installer, "1.0.0.9", signature, publicKey));
  EXPECT_EQ(RunTool("sign " + quoted + " 1.0.0.5", "passphrase").substr(0, 35),
            versionLines.substr(0, 35))
      << "the header's own version may be named";
  EXPECT_EQ(RunTool("sign " + quoted + " 1.0.0.9", "passphrase"), "")
      << "a version other than the header's";
  // This is an exact comparison: a permission bit for the group or for others would fail it.
  EXPECT_EQ(std::filesystem::status(keyFile).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(RunTool("sign " + quoted, "wrong"), "");
  EXPECT_EQ(RunTool("keygen '" + keyFile + "'", "passphrase"), "") << "an existing key is kept";
}

TEST(SigningToolTest, AnInstallerWithoutAHeaderIsSignedOnlyAsTheVersionNamed) {
  TestHome home;
  const std::string keyFile = (home.Root() / "update.key").string();
  const auto installer = home.Root() / "Setup.exe";
  // These bytes hold no version line, so the version can come only from the command line, and it
  // has to look like one.
  WriteFile(installer, "MZ installer bytes");
  const std::string quoted = "'" + keyFile + "' '" + installer.string() + "'";
  const std::string publicKey =
      ValueOfLine(RunTool("keygen '" + keyFile + "'", "passphrase"), "UpdatePublicKey");

  EXPECT_EQ(RunTool("sign " + quoted, "passphrase"), "") << "no version anywhere";
  EXPECT_EQ(RunTool("sign " + quoted + " 'one point five'", "passphrase"), "");
  const std::string lines = RunTool("sign " + quoted + " 2.0.1", "passphrase");
  EXPECT_EQ(ValueOfLine(lines, "currentversion"), "2.0.1");
  EXPECT_TRUE(
      IsInstallerSignatureValid(installer, "2.0.1", ValueOfLine(lines, "signature"), publicKey));
}

}  // namespace
