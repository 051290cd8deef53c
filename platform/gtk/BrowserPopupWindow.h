#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

// A window of its own for a page that a view's page opened (a link with a
// target, window.open): a plain top-level window with a view related to the
// opener, so it shares the session and the web process. It closes when its
// page or the user closes it; the session owns it until then.
class TGtkBrowserPopupWindow {
 public:
  // Creates the window and returns its view; the window shows when the
  // engine says the page is ready, or at once when the caller shows it.
  static GtkWidget* Open(WebKitWebView* opener);

  explicit TGtkBrowserPopupWindow(WebKitWebView* opener);
  ~TGtkBrowserPopupWindow();
  TGtkBrowserPopupWindow(const TGtkBrowserPopupWindow&) = delete;
  TGtkBrowserPopupWindow& operator=(const TGtkBrowserPopupWindow&) = delete;

  GtkWidget* View() const { return view_; }

 private:
  void ConnectSignals();
  void ShowWithGeometry();
  void Close();

  GtkWidget* window_;
  GtkWidget* view_;
};
