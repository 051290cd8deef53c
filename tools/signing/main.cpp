// wgqb-sign: makes the key pair of signed updates and signs installers.
//
//   wgqb-sign keygen SECRET_KEY_FILE
//       writes a new secret key into SECRET_KEY_FILE (which must not exist yet)
//       and prints the public key line for lander.ini
//   wgqb-sign sign SECRET_KEY_FILE INSTALLER
//       prints the signature line of INSTALLER for the version file

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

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

int Keygen(const std::string& secretKeyFile) {
  const TSigningKeys keys = GenerateSigningKeys();
  if (keys.SecretKey.empty() || !WriteSecretKey(secretKeyFile, keys.SecretKey)) {
    std::cerr << "wgqb-sign: cannot create " << secretKeyFile << " (does it exist already?)\n";
    return 1;
  }
  std::cerr << "Secret key written to " << secretKeyFile
            << "; keep it private. Put these lines into lander.ini:\n";
  std::cout << "[Common]\nUpdatePublicKey=" << keys.PublicKey << "\n";
  return 0;
}

int Sign(const std::string& secretKeyFile, const std::string& installer) {
  std::string secretKey;
  std::ifstream(secretKeyFile) >> secretKey;
  const auto signature = SignInstaller(installer, secretKey);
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
