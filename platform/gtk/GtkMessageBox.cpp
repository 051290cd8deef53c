/*
 * Turns a message box request into a GTK dialog and blocks until it is answered. The flags are
 * masked into three separate fields: icon, buttons and default button. While gtk_dialog_run waits
 * it runs a nested main loop, so timers and other sources can still fire before the caller gets
 * its result.
 */
#include "platform/gtk/GtkMessageBox.h"

#include <gtk/gtk.h>

#include "platform/Debug.h"
#include "platform/Messages.h"
#include "platform/gtk/GtkWindowPeer.h"

namespace {

GtkMessageType MessageType(unsigned flags) {
  switch (flags & MsgBox::IconMask) {
    case MsgBox::IconError:
      return GTK_MESSAGE_ERROR;
    case MsgBox::IconQuestion:
      return GTK_MESSAGE_QUESTION;
    case MsgBox::IconWarning:
      return GTK_MESSAGE_WARNING;
    case MsgBox::IconInformation:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

// The owner's window, else the application's active one, else none.
GtkWindow* ParentWindow(IWindowPeer* owner) {
  if (owner != nullptr) {
    // Every window of this backend is one of ours.
    auto* peer = dynamic_cast<TGtkWindowPeer*>(owner);
    VERIFY(peer != nullptr);
    return peer->Window();
  }
  // The list is ours to free, its windows are not; with no active window the result stays null.
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (gtk_window_is_active(GTK_WINDOW(item->data))) {
      active = GTK_WINDOW(item->data);
    }
  }
  g_list_free(toplevels);
  return active;
}

}  // namespace

int RunGtkMessageBox(const TMessageBoxRequest& request) {
  const bool okCancel = (request.Flags & MsgBox::ButtonsMask) == MsgBox::OkCancel;
  GtkWindow* parent = ParentWindow(request.Owner);
  // The text is passed as an argument to "%s", so a "%" in it is shown literally.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      MessageType(request.Flags), okCancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
      request.Text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.Caption.c_str());
  if (request.Icon != nullptr) {
    gtk_window_set_icon(GTK_WINDOW(dialog), IconPixbuf(*request.Icon).get());
  }
  gtk_window_set_position(GTK_WINDOW(dialog),
                          parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  // DefButton2 counts only beside OkCancel; a box with OK alone has no Cancel button to make
  // default.
  const bool cancelIsDefault =
      okCancel && (request.Flags & MsgBox::DefButtonMask) == MsgBox::DefButton2;
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  cancelIsDefault ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Esc and closing give a response other than GTK_RESPONSE_CANCEL, so whatever is not OK becomes
  // IdCancel, even in an OK-only box.
  return response == GTK_RESPONSE_OK ? MsgBox::IdOk : MsgBox::IdCancel;
}
