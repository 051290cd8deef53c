// wgqb-sign: makes the key pair of signed updates and signs installers.
//
//   wgqb-sign keygen SECRET_KEY_FILE
//       writes a new secret key, sealed with a passphrase, into SECRET_KEY_FILE
//       (which must not exist yet) and prints the public key line for lander.ini
//   wgqb-sign sign SECRET_KEY_FILE INSTALLER [VERSION]
//       prints the version file's lines for INSTALLER: its version and the
//       signature of its bytes as that version. The version is the one that a
//       Setup_XLWG installer names in its header; VERSION names it for an
//       installer without one, and must agree with the header when both do.
//
// The passphrase is read from the terminal without echo, or as one line from
// standard input when that is no terminal.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tools/signing/SecretKeyFile.h"
#include "tools/signing/SetupVersion.h"
#include "windows/InstallerSignature.h"

namespace {

int Usage() {
  std::cerr << "usage: wgqb-sign keygen SECRET_KEY_FILE\n"
               "       wgqb-sign sign SECRET_KEY_FILE INSTALLER [VERSION]\n";
  return 2;
}

// A new key file that only the owner may read; an existing key is never
// replaced. The file is removed again unless a key was written into it.
class TNewKeyFile {
 public:
  explicit TNewKeyFile(std::string path)
      : FPath(std::move(path)),
        FFd(open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {}
  ~TNewKeyFile() {
    if (FFd >= 0 && (close(FFd) != 0 || !FWritten)) {
      unlink(FPath.c_str());
    }
  }
  TNewKeyFile(const TNewKeyFile&) = delete;
  TNewKeyFile& operator=(const TNewKeyFile&) = delete;

  bool Created() const { return FFd >= 0; }
  bool Write(const std::string& sealedKey) {
    const std::string line = sealedKey + "\n";
    FWritten = write(FFd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return FWritten;
  }

 private:
  std::string FPath;
  int FFd;
  bool FWritten = false;
};

std::string ReadPassphrase(const char* prompt) {
  std::string passphrase;
  if (!isatty(STDIN_FILENO)) {
    std::getline(std::cin, passphrase);
    return passphrase;
  }
  std::cerr << prompt;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::getline(std::cin, passphrase);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::cerr << "\n";
  return passphrase;
}

std::optional<std::string> ReadNewPassphrase() {
  const std::string passphrase = ReadPassphrase("Passphrase for the new key: ");
  if (passphrase.empty()) {
    std::cerr << "wgqb-sign: the key needs a passphrase\n";
    return std::nullopt;
  }
  if (isatty(STDIN_FILENO) && ReadPassphrase("The same passphrase again: ") != passphrase) {
    std::cerr << "wgqb-sign: the passphrases differ\n";
    return std::nullopt;
  }
  return passphrase;
}

int Keygen(const std::string& secretKeyFile) {
  TNewKeyFile file(secretKeyFile);
  if (!file.Created()) {
    std::cerr << "wgqb-sign: cannot create " << secretKeyFile << " (does it exist already?)\n";
    return 1;
  }
  const auto passphrase = ReadNewPassphrase();
  if (!passphrase) {
    return 1;
  }
  const TSigningKeys keys = GenerateSigningKeys();
  const std::string sealed =
      keys.SecretKey.empty() ? "" : SealSecretKey(keys.SecretKey, *passphrase);
  if (sealed.empty() || !file.Write(sealed)) {
    std::cerr << "wgqb-sign: cannot write the key into " << secretKeyFile << "\n";
    return 1;
  }
  std::cerr << "Secret key written to " << secretKeyFile
            << "; keep it and its passphrase private. Put these lines into lander.ini:\n";
  std::cout << "[Common]\nUpdatePublicKey=" << keys.PublicKey << "\n";
  return 0;
}

// The version the installer is signed as; nothing, after saying why, when it
// names none or another than the one given.
std::optional<std::string> VersionToSign(const std::string& installer, const std::string& given) {
  const std::optional<std::string> header = SetupHeaderVersion(installer);
  if (!given.empty() && !IsReleaseVersion(given)) {
    std::cerr << "wgqb-sign: not a version: " << given << "\n";
    return std::nullopt;
  }
  if (header && !given.empty() && *header != given) {
    std::cerr << "wgqb-sign: " << installer << " is version " << *header << ", not " << given
              << "\n";
    return std::nullopt;
  }
  if (!header && given.empty()) {
    std::cerr << "wgqb-sign: " << installer
              << " names no version in its header; give it after the installer\n";
    return std::nullopt;
  }
  return header ? *header : given;
}

int Sign(const std::string& secretKeyFile, const std::string& installer,
         const std::string& givenVersion) {
  const std::optional<std::string> version = VersionToSign(installer, givenVersion);
  if (!version) {
    return 1;
  }
  std::string sealed;
  std::ifstream(secretKeyFile) >> sealed;
  const auto secretKey = OpenSecretKey(sealed, ReadPassphrase("Passphrase of the key: "));
  if (!secretKey) {
    std::cerr << "wgqb-sign: wrong passphrase, or " << secretKeyFile << " holds no key\n";
    return 1;
  }
  const auto signature = SignInstaller(installer, *version, *secretKey);
  if (!signature) {
    std::cerr << "wgqb-sign: cannot sign " << installer << " with the key in " << secretKeyFile
              << "\n";
    return 1;
  }
  std::cerr << "Put these lines into the version file (app.ini):\n";
  std::cout << "[version]\ncurrentversion=" << *version << "\nsignature=" << *signature << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 3) {
    return Keygen(argv[2]);
  }
  if (command == "sign" && (argc == 4 || argc == 5)) {
    return Sign(argv[2], argv[3], argc == 5 ? argv[4] : "");
  }
  return Usage();
}
