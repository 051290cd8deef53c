/*
 * Shows a popup menu and reports the choice after it has closed. A heap-allocated session ties the
 * steps together as the data of the signal handlers: an item's "activate" stores its index,
 * "selection-done" queues an idle call, and that call destroys the menu, runs the callback and
 * frees the session.
 */
#include "platform/gtk/GtkPopupMenu.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/GtkHandles.h"

namespace {

// One shown menu. It owns itself from popup until the choice is reported.
struct MenuSession {
  GObjectPtr<GtkWidget> Menu;
  std::function<void(int)> OnChosen;
  // Stays -1 unless an item is activated, which is how a cancelled menu is reported.
  int Chosen = -1;
};

void ItemActivated(GtkMenuItem* item, gpointer data) {
  static_cast<MenuSession*>(data)->Chosen =
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "wgqb-index"));
}

// The menu cannot be destroyed inside its own signal: report from an idle.
gboolean ReportChoice(gpointer data) {
  // Takes back the ownership that PopupGtkMenu() released, so the session is freed after the
  // callback returns.
  std::unique_ptr<MenuSession> session(static_cast<MenuSession*>(data));
  gtk_widget_destroy(session->Menu.get());
  if (session->OnChosen) {
    session->OnChosen(session->Chosen);
  }
  return G_SOURCE_REMOVE;
}

// "selection-done" follows the item's "activate", and also closes a menu
// that was cancelled (Esc, a click elsewhere).
void SelectionDone(GtkMenuShell* menu, gpointer data) {
  // Disconnecting first keeps a repeated signal from queuing a second report on a session that the
  // first one frees.
  g_signal_handlers_disconnect_by_func(menu, reinterpret_cast<gpointer>(SelectionDone), data);
  g_idle_add(ReportChoice, data);
}

GtkWidget* MenuItem(const TMenuEntry& entry) {
  if (entry.Caption == "-") {
    return gtk_separator_menu_item_new();
  }
  if (!entry.Checked) {
    return gtk_menu_item_new_with_label(entry.Caption.c_str());
  }
  GtkWidget* item = gtk_check_menu_item_new_with_label(entry.Caption.c_str());
  // Setting the tick emits "activate" on the item. That is harmless only because PopupGtkMenu()
  // connects ItemActivated afterwards; otherwise a ticked entry would count as chosen.
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
  return item;
}

}  // namespace

void PopupGtkMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                  std::function<void(int)> onChosen) {
  auto session = std::make_unique<MenuSession>();
  session->Menu = RefObject(gtk_menu_new());
  session->OnChosen = std::move(onChosen);
  GtkWidget* menu = session->Menu.get();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    GtkWidget* item = MenuItem(entries[index]);
    gtk_widget_set_sensitive(item, entries[index].Enabled);
    // Separators take up an index too: in "Open", "-", "Quit", choosing Quit reports 2.
    g_object_set_data(G_OBJECT(item), "wgqb-index", GINT_TO_POINTER(static_cast<int>(index)));
    g_signal_connect(item, "activate", G_CALLBACK(ItemActivated), session.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  g_signal_connect(menu, "selection-done", G_CALLBACK(SelectionDone), session.release());
  gtk_widget_show_all(menu);
  // A one-pixel rectangle in root window coordinates stands for the point; matching north-west
  // corners put the menu's top-left on it.
  const GdkRectangle at{screen.X, screen.Y, 1, 1};
  gtk_menu_popup_at_rect(GTK_MENU(menu), gdk_get_default_root_window(), &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, nullptr);
}
