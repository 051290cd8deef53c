// wgqb-sign: makes the key pair of signed updates and signs installers.
//
//   wgqb-sign keygen SECRET_KEY_FILE
//       writes a new secret key, sealed with a passphrase, into SECRET_KEY_FILE
//       (which must not exist yet) and prints the public key line for lander.ini
//   wgqb-sign sign SECRET_KEY_FILE INSTALLER
//       prints the signature line of INSTALLER for the version file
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
#include "windows/InstallerSignature.h"

namespace {

int Usage() {
  std::cerr << "usage: wgqb-sign keygen SECRET_KEY_FILE\n"
               "       wgqb-sign sign SECRET_KEY_FILE INSTALLER\n";
  return 2;
}

// Only the owner may read the secret key, and an existing key is never replaced.
bool WriteSecretKey(const std::string& path, const std::string& secretKey) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  const std::string line = secretKey + "\n";
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(fd) == 0 && written;
}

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
  const auto passphrase = ReadNewPassphrase();
  if (!passphrase) {
    return 1;
  }
  const TSigningKeys keys = GenerateSigningKeys();
  const std::string sealed =
      keys.SecretKey.empty() ? "" : SealSecretKey(keys.SecretKey, *passphrase);
  if (sealed.empty() || !WriteSecretKey(secretKeyFile, sealed)) {
    std::cerr << "wgqb-sign: cannot create " << secretKeyFile << " (does it exist already?)\n";
    return 1;
  }
  std::cerr << "Secret key written to " << secretKeyFile
            << "; keep it and its passphrase private. Put these lines into lander.ini:\n";
  std::cout << "[Common]\nUpdatePublicKey=" << keys.PublicKey << "\n";
  return 0;
}

int Sign(const std::string& secretKeyFile, const std::string& installer) {
  std::string sealed;
  std::ifstream(secretKeyFile) >> sealed;
  const auto secretKey = OpenSecretKey(sealed, ReadPassphrase("Passphrase of the key: "));
  if (!secretKey) {
    std::cerr << "wgqb-sign: wrong passphrase, or " << secretKeyFile << " holds no key\n";
    return 1;
  }
  const auto signature = SignInstaller(installer, *secretKey);
  if (!signature) {
    std::cerr << "wgqb-sign: cannot sign " << installer << " with the key in " << secretKeyFile
              << "\n";
    return 1;
  }
  std::cerr << "Put these lines into the version file (app.ini):\n";
  std::cout << "[version]\nsignature=" << *signature << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 3) {
    return Keygen(argv[2]);
  }
  if (command == "sign" && argc == 4) {
    return Sign(argv[2], argv[3]);
  }
  return Usage();
}
