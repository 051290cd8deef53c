#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/DisplayStackChild.h"

namespace wgqb::browsertest {

// A dbus-daemon of the test's own, named by DBUS_SESSION_BUS_ADDRESS while
// it lives.
class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(const std::filesystem::path& folder);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& Address() const { return address_; }
  // A new connection of the test's own.
  GDBusConnection* Connect() const;

 private:
  std::string address_;
  std::unique_ptr<testsupport::ChildProcess> daemon_;
};

// The least a StatusNotifierWatcher does: it owns its name on the bus and
// records the items that register.
class MinimalWatcher {
 public:
  explicit MinimalWatcher(const PrivateSessionBus& bus);
  ~MinimalWatcher();
  MinimalWatcher(const MinimalWatcher&) = delete;
  MinimalWatcher& operator=(const MinimalWatcher&) = delete;

  bool OwnsName() const { return owned_; }
  const std::vector<std::string>& Items() const { return items_; }
  // Calls a method of an item without waiting for its answer.
  void CallItem(const std::string& service, const char* method) const;

 private:
  GDBusConnection* connection_;
  guint objectId_ = 0;
  guint nameId_ = 0;
  bool owned_ = false;
  std::vector<std::string> items_;
};

}  // namespace wgqb::browsertest
