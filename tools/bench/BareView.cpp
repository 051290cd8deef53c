// wgqb-bench-bare-view MODE ORIGIN: the least a WebKitGTK program does to show a page of the demo
// site, as the yardstick for the launcher. An undecorated window titled "wgqb-bench-bare-view".
//   login: the login page in a view of the login window's browser size.
//   game:  logs in through the site's form, then opens the game page of server 1 in a maximised
//          window, as the launcher's game window fills the work area; prints "ready" on standard
//          output once the game page has loaded.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "tools/bench/LoginForm.h"

namespace {

struct Run {
  std::string mode;
  std::string origin;
  bool gameRequested = false;
};

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* run = static_cast<Run*>(data);
  if (event != WEBKIT_LOAD_FINISHED || run->mode != "game") {
    return;
  }
  const std::string uri = webkit_web_view_get_uri(view);
  if (uri.find("/play_games/") != std::string::npos) {
    std::cout << "ready" << std::endl;
  } else if (uri.find("/wg/launcher/") != std::string::npos && !run->gameRequested) {
    run->gameRequested = true;
    webkit_web_view_load_uri(view, (run->origin + "/play_games/launcher/server/wg/?sid=1").c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: wgqb-bench-bare-view login|game ORIGIN\n");
    return 2;
  }
  Run run{argv[1], argv[2]};
  const bool game = run.mode == "game";
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "wgqb-bench-bare-view");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 522, 288);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  if (game) {
    gtk_window_maximize(GTK_WINDOW(window));
  }
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new();
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), &run);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  if (game) {
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), LoginForm(run.origin).c_str(),
                              (run.origin + "/").c_str());
  } else {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), (run.origin + "/wg/launcher/").c_str());
  }
  gtk_main();
  return 0;
}
