#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

// Logged-in players by session token; safe to use from the server's worker threads.
class Sessions {
 public:
  // Starts a session for the account and returns its new random token.
  std::string Start(const std::string& account);
  std::optional<std::string> Account(const std::string& token) const;
  void End(const std::string& token);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> accounts_;
};
