/*
 * Publishes a tray icon as an object on the session bus and answers the desktop's reads and clicks
 * on it. Construction opens a connection, exports the object and asks for a bus name; once the
 * name is granted, Register announces it to the watcher. The desktop then reads the stored tip and
 * icon through PropertyRead, and the setters change that state before they signal that it should
 * be read again. Clicks come in through MethodCalled and leave through onPress_. Without a
 * connection the peer stays inert: its setters store and send nothing.
 */
#include "platform/gtk/TrayStatusNotifierItem.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/Debug.h"
#include "platform/gtk/TrayIconImage.h"

namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kItemPath[] = "/StatusNotifierItem";
// Bounds each call made to the bus, not the time taken to connect to it.
constexpr int kBusTimeoutMs = 1000;

constexpr char kItemXml[] = R"XML(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
  </interface>
</node>)XML";

// Parsed on first use and kept for the life of the process, since the interface returned belongs
// to the node. The XML is a constant, so a mistake in it would show at the first registration.
GDBusInterfaceInfo* ItemInterface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  return node->interfaces[0];
}

// A connection of our own to the session bus, not the process's shared one,
// whose loss would end the process. Each item has one, so that each can keep
// its object at the path that watchers look for.
GDBusConnection* NewBusConnection() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') {
    dbgln_if(DebugArea::Tray, "no session bus: DBUS_SESSION_BUS_ADDRESS is not set");
    return nullptr;
  }
  GErrorSlot error;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, error.Out());
  if (connection == nullptr) {
    dbgln_if(DebugArea::Tray, "cannot connect to the session bus: ", error.Message());
  }
  return connection;
}

// The counter keeps several items of one process apart: process 4242 gets names ending in
// "-4242-1", then "-4242-2".
std::string NextBusName() {
  static std::atomic<int> counter = 0;
  return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// Returns a floating array of one picture, for the caller's reply to take over. GLib copies the
// bytes into the variant, so the local pixmap may go on return; the "@ay" in the format inserts
// that ready-made variant.
GVariant* PixmapVariant(const TPixels& icon) {
  TTrayPixmap pixmap = TrayIconPixmap(icon.Empty() ? nullptr : &icon);
  GVariant* bytes =
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.Argb.data(), pixmap.Argb.size(), 1);
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
  g_variant_builder_add(&builder, "(ii@ay)", pixmap.Width, pixmap.Height, bytes);
  return g_variant_builder_end(&builder);
}

}  // namespace

// Asks over a short-lived connection whether the watcher's name has an owner. It blocks the
// caller, and a failure at any step counts as no watcher.
bool StatusNotifierWatcherPresent() {
  auto bus = AdoptObject(NewBusConnection());
  if (!bus) {
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "NameHasOwner", g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
  g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
  if (reply == nullptr) {
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

TGtkStatusNotifierItemPeer::TGtkStatusNotifierItemPeer(const TNotifyIconData& data,
                                                       std::function<void(TMouseButton)> onPress)
    : onPress_(std::move(onPress)),
      tip_(data.Tip),
      icon_(data.Icon ? *data.Icon : TPixels()),
      busName_(NextBusName()),
      connection_(AdoptObject(NewBusConnection())) {
  if (!connection_) {
    return;
  }
  static const GDBusInterfaceVTable vtable{&MethodCalled, &PropertyRead, nullptr, {}};
  // The object is exported before the name is requested, so that whoever reacts to the name finds
  // it there. GLib calls MethodCalled and PropertyRead in the main context that is this thread's
  // default now.
  objectId_ = g_dbus_connection_register_object(connection_.get(), kItemPath, ItemInterface(),
                                                &vtable, this, nullptr, nullptr);
  nameId_ = g_bus_own_name_on_connection(
      connection_.get(), busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer self) {
        // Runs when the bus has granted the name, since the watcher is given that name to reach
        // the item by.
        static_cast<TGtkStatusNotifierItemPeer*>(self)->Register();
      },
      nullptr, this, nullptr);
}

TGtkStatusNotifierItemPeer::~TGtkStatusNotifierItemPeer() {
  // Zero means that step never took place. Name and object go while the connection is still open,
  // and neither registration may outlast this object, whose raw pointer both hold.
  if (nameId_ != 0) {
    g_bus_unown_name(nameId_);
  }
  if (objectId_ != 0) {
    g_dbus_connection_unregister_object(connection_.get(), objectId_);
  }
  if (connection_) {
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
  }
}

void TGtkStatusNotifierItemPeer::Register() {
  // Sent without waiting and without a reply handler, so a watcher that is slow or gone does not
  // hold up the GUI; a refusal goes unnoticed.
  g_dbus_connection_call(connection_.get(), kWatcherName, kWatcherPath, kWatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr, nullptr);
}

void TGtkStatusNotifierItemPeer::SetTip(const std::string& tip) {
  // Stored before the signals go out, because the desktop answers them by reading the properties.
  // The tip serves as the title too, hence two signals.
  tip_ = tip;
  EmitSignal("NewToolTip");
  EmitSignal("NewTitle");
}

void TGtkStatusNotifierItemPeer::SetIcon(const TPixels* icon) {
  // Null becomes empty pixels, for which PixmapVariant draws the default mark.
  icon_ = icon ? *icon : TPixels();
  EmitSignal("NewIcon");
}

void TGtkStatusNotifierItemPeer::EmitSignal(const char* name) {
  if (connection_) {
    g_dbus_connection_emit_signal(connection_.get(), nullptr, kItemPath, kItemInterface, name,
                                  nullptr, nullptr);
  }
}

void TGtkStatusNotifierItemPeer::MethodCalled(GDBusConnection*, const gchar*, const gchar*,
                                              const gchar*, const gchar* method, GVariant*,
                                              GDBusMethodInvocation* invocation, gpointer self) {
  auto* me = static_cast<TGtkStatusNotifierItemPeer*>(self);
  // Answered before the press is handled, so the desktop does not wait while the callback runs,
  // for instance with a menu open. SecondaryActivate and Scroll are answered too, but do nothing.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  const std::string name = method;
  if (name == "Activate") {
    me->onPress_(TMouseButton::Left);
  } else if (name == "ContextMenu") {
    me->onPress_(TMouseButton::Right);
  }
}

GVariant* TGtkStatusNotifierItemPeer::PropertyRead(GDBusConnection*, const gchar*, const gchar*,
                                                   const gchar*, const gchar* property, GError**,
                                                   gpointer self) {
  auto* me = static_cast<TGtkStatusNotifierItemPeer*>(self);
  const std::string name = property;
  if (name == "Category") {
    return g_variant_new_string("ApplicationStatus");
  }
  if (name == "Id") {
    return g_variant_new_string("wgqb");
  }
  if (name == "Title") {
    return g_variant_new_string(me->tip_.c_str());
  }
  if (name == "Status") {
    return g_variant_new_string("Active");
  }
  if (name == "IconName") {
    return g_variant_new_string("");
  }
  if (name == "IconPixmap") {
    return PixmapVariant(me->icon_);
  }
  if (name == "ToolTip") {
    // The fields are icon name, pictures, title and text; the tip goes in as the title.
    return g_variant_new("(s@a(iiay)ss)", "", PixmapVariant(me->icon_), me->tip_.c_str(), "");
  }
  if (name == "ItemIsMenu") {
    // False tells the desktop to send Activate for a left press rather than go straight to a menu.
    return g_variant_new_boolean(FALSE);
  }
  // GLib passes on only properties declared in kItemXml, and each of those is answered above. One
  // added to the XML needs its own branch here.
  return nullptr;
}
