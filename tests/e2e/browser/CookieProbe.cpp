// Loads one address in a view of the shared session kept in a data folder,
// prints the page's title and ends: one launcher run, as far as the web
// session is concerned. Arguments: the data folder and the address.

#include <gtk/gtk.h>

#include <iostream>
#include <string>

#include "platform/gtk/BrowserFactory.h"
#include "tests/e2e/browser/RecordingBrowserClient.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wgqb_e2e_cookie_probe DATA_FOLDER URL\n";
    return 2;
  }
  gtk_init(nullptr, nullptr);
  TGtkBrowserFactory factory;
  factory.SetDataFolder(argv[1]);
  wgqb::browsertest::RecordingBrowserClient client;
  auto view = factory.CreateBrowserPeer(client, GameBrowserSettings());
  view->Navigate(argv[2]);
  // The title may come after the load has finished.
  gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  auto titled = [&] { return !client.Titles.empty() && !client.Titles.back().empty(); };
  while ((view->Busy() || !titled()) && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(5000);
  }
  std::cout << (titled() ? client.Titles.back() : "") << std::endl;
  return 0;
}
