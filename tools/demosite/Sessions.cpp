/*
 * Maps random tokens to account names; the map is touched only under mutex_, and Account returns a
 * copy that outlives the lock.
 */
#include "tools/demosite/Sessions.h"

#include <cstdio>
#include <random>

namespace {

std::string RandomToken() {
  std::random_device random;
  std::string token;
  for (int word = 0; word < 4; ++word) {
    char hex[9];
    // Padding to eight digits fixes the token at 32 characters: a draw of 0xab adds 000000ab.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
    token += hex;
  }
  return token;
}

}  // namespace

std::string Sessions::Start(const std::string& account) {
  std::string token = RandomToken();
  std::lock_guard lock(mutex_);
  accounts_[token] = account;
  return token;
}

std::optional<std::string> Sessions::Account(const std::string& token) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(token);
  if (found == accounts_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void Sessions::End(const std::string& token) {
  std::lock_guard lock(mutex_);
  accounts_.erase(token);
}
