/*
 * Starts a dbus-daemon on a socket inside a test folder, points the process at it, and can put a
 * small tray watcher on that bus. The bus comes first, since the watcher opens its own connection
 * to the bus's address. GLib calls the watcher's handlers from the main loop, so its ownership
 * flag and its list of items change only while the test pumps that loop.
 */
#include "tests/e2e/browser/PrivateSessionBus.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/DisplayStack.h"

namespace wgqb::browsertest {
namespace {

// Each method is declared with one string argument. GDBus checks incoming calls against this
// description, so the handler can unpack "(&s)" without checking the type itself.
constexpr char kWatcherXml[] = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  </interface>
</node>)";

}  // namespace

PrivateSessionBus::PrivateSessionBus(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string socket = (folder / "bus").string();
  address_ = "unix:path=" + socket;
  daemon_ = std::make_unique<testsupport::ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=" + address_},
      (folder / "dbus-daemon.log").string());
  // The socket file is the sign that the daemon has bound its address. The environment variable is
  // set only after this wait, so a failed start leaves the environment as it was.
  if (!testsupport::WaitUntil([&] { return std::filesystem::exists(socket); })) {
    throw std::runtime_error("dbus-daemon did not start; see " + daemon_->LogPath());
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  daemon_->Stop();
}

GDBusConnection* PrivateSessionBus::Connect() const {
  // Opens a separate connection rather than GLib's shared one, so the caller can close it without
  // touching other users of the bus. The message bus flag makes GDBus send the Hello call that a
  // bus daemon requires first. The caller owns the returned reference.
  return g_dbus_connection_new_for_address_sync(
      address_.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

MinimalWatcher::MinimalWatcher(const PrivateSessionBus& bus) : connection_(bus.Connect()) {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
  static const GDBusInterfaceVTable vtable{
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
         GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        const gchar* service = nullptr;
        // "&s" borrows the string from the parameters, so nothing is freed here; the list keeps a
        // copy.
        g_variant_get(parameters, "(&s)", &service);
        if (std::string(method) == "RegisterStatusNotifierItem") {
          static_cast<MinimalWatcher*>(self)->items_.push_back(service);
        }
        // Host registrations are answered as well, though they are not recorded. Without a reply
        // the caller would wait for its timeout.
        g_dbus_method_invocation_return_value(invocation, nullptr);
      },
      nullptr,
      nullptr,
      {}};
  // The object is exported before the name is requested, so an item that reacts to the name's
  // appearance finds something to register with.
  objectId_ = g_dbus_connection_register_object(
      connection_, "/StatusNotifierWatcher", node->interfaces[0], &vtable, this, nullptr, nullptr);
  nameId_ = g_bus_own_name_on_connection(
      connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer self) {
        static_cast<MinimalWatcher*>(self)->owned_ = true;
      },
      nullptr, this, nullptr);
}

MinimalWatcher::~MinimalWatcher() {
  // Both registrations carry this object as their user data, so they end before it goes away, and
  // while the connection is still open.
  g_bus_unown_name(nameId_);
  g_dbus_connection_unregister_object(connection_, objectId_);
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

void MinimalWatcher::CallItem(const std::string& service, const char* method) const {
  // With no callback the answer is dropped. The two integers are the pointer position that
  // Activate and ContextMenu take.
  g_dbus_connection_call(connection_, service.c_str(), "/StatusNotifierItem",
                         "org.kde.StatusNotifierItem", method, g_variant_new("(ii)", 10, 10),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr, nullptr);
}

}  // namespace wgqb::browsertest
